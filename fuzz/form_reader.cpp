// Feeds arbitrary text to the form-file reader, with the forms model's own
// classes registered, and checks that whatever it accepts survives a round
// trip through the writer unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Exceptions.h"
#include "platform/classes/FormReader.h"
#include "platform/classes/FormWriter.h"
#include "platform/classes/HandlerTable.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiClasses.h"

namespace {
class TfrmFuzz : public TForm {
public:
    KV_CLASS_NAME(TfrmFuzz)
    using TForm::TForm;
    void FormCreate(TObject*) {}
    void FormKeyDown(TObject*, std::uint16_t&, TShiftState) {}
    void FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
    void FormCloseQuery(TObject*, bool&) {}
    const THandlerTable& Handlers() const override
    {
        static const THandlerTable table = THandlerTable()
                                               .Add("FormCreate", &TfrmFuzz::FormCreate)
                                               .Add("FormKeyDown", &TfrmFuzz::FormKeyDown)
                                               .Add("FormMouseDown", &TfrmFuzz::FormMouseDown)
                                               .Add("FormCloseQuery", &TfrmFuzz::FormCloseQuery);
        return table;
    }
};

const TClassRegistry& Classes()
{
    static const TClassRegistry registry = [] {
        TClassRegistry r;
        RegisterUiClasses(r);
        r.Register<TfrmFuzz>();
        return r;
    }();
    return registry;
}

// The written text of Text read into a fresh form, or nothing when it is
// refused.
bool ReadAndWrite(const std::string& text, std::string& written)
{
    auto form = std::make_unique<TfrmFuzz>(nullptr);
    try {
        TFormReader(Classes()).Read(text, *form, "fuzz");
    } catch (const Exception&) {
        return false;
    }
    written = TFormWriter().Write(*form);
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string first;
    if (!ReadAndWrite(text, first))
        return 0;
    std::string second;
    if (!ReadAndWrite(first, second) || second != first)
        std::abort();
    return 0;
}
