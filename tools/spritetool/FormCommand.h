#pragma once

#include <ostream>
#include <string>
#include <vector>

class TCommandLine;
class TFormText;
struct TFormObject;
struct TFormProperty;

// `spritetool form list|get|set`: a form file's objects and properties, and
// its binary properties read out or replaced, on the text alone.
class TFormCommand {
public:
    static void Run(const std::vector<std::string>& args, std::ostream& out);

private:
    static void List(const std::vector<std::string>& args, std::ostream& out);
    static void Get(const std::vector<std::string>& args, std::ostream& out);
    static void Set(const std::vector<std::string>& args, std::ostream& out);
    static void ListObject(const TFormObject& object, int indent, std::ostream& out);
    // The binary property that the command line's OBJECT.PROPERTY names in
    // Form, else an EToolError naming the form file.
    static const TFormProperty& FindBinary(const TFormText& form, const TCommandLine& line);
};
