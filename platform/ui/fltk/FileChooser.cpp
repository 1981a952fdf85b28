/*
 * Turns the model's open-dialog filter and file name into FLTK's file chooser and runs it.
 * FltkFilter splits the filter into name and mask pairs, FltkMasks turns each ';' list into one
 * FLTK pattern, and Trim strips the spaces around names and masks. RunFileChooser shows the
 * chooser in a loop of its own: it adds the default extension to the chosen name, checks with stat
 * when the file must exist, and opens again after NotFound has reported it.
 */
#include "platform/ui/fltk/FileChooser.h"

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/filename.H>
#include <sys/stat.h>

namespace {
std::string Trim(const std::string& s)
{
    // Only spaces are trimmed, not tabs; a string of spaces gives an empty one.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string FltkMasks(const std::string& masks)
{
    std::string out;
    int count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = masks.find(';', start);
        // For the last mask, end is npos and the substring runs to the end.
        std::string mask = Trim(masks.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // "*.*" would need a dot in the name; "*" also matches names without one.
        if (mask == "*.*")
            mask = "*";
        // Empty masks, as from ";;" or a trailing ';', are skipped.
        if (!mask.empty()) {
            out += (count++ ? "," : "") + mask;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Example: "*.bmp; *.dib" gives "*.bmp,*.dib" and then "{*.bmp,*.dib}"; one mask stays bare,
    // and no mask gives an empty string.
    return count > 1 ? "{" + out + "}" : out;
}

bool IsFile(const std::string& path)
{
    struct stat st{};
    // A directory or a missing path gives false.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

std::string FltkFilter(const std::string& filter)
{
    std::string out;
    std::size_t start = 0;
    // A trailing name with no '|' after it has no masks and is dropped.
    while (start < filter.size()) {
        const std::size_t bar = filter.find('|', start);
        if (bar == std::string::npos)
            break;
        const std::size_t end = filter.find('|', bar + 1);
        std::string name = filter.substr(start, bar - start);
        const std::string masks =
            FltkMasks(filter.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1));
        // Example: "Bitmap Files (*.bmp)" becomes "Bitmap Files " and, once trimmed, "Bitmap
        // Files". An empty name gives npos, so back is never read on it.
        if (const std::size_t open = name.rfind('('); open != std::string::npos && name.back() == ')')
            name = name.substr(0, open);
        name = Trim(name);
        // A pair with no masks is left out, and one without a name shows its masks as the name.
        // Example: "Bitmap Files (*.bmp)|*.bmp|All files|*.*" gives "Bitmap Files (*.bmp)", a tab,
        // then "All files (*)".
        if (!masks.empty())
            out += (out.empty() ? "" : "\t") + (name.empty() ? masks : name) + " (" + masks + ")";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt)
{
    // A trailing '/' names a directory, which gets no extension.
    if (defaultExt.empty() || path.empty() || path.back() == '/')
        return path;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last component is checked, and any dot counts, a leading one too. Example:
    // "dir.d/a" with "bmp" gives "dir.d/a.bmp", while ".profile" stays as it is.
    if (name.find('.') != std::string::npos)
        return path;
    return path + "." + defaultExt;
}

std::optional<std::string> RunFileChooser(const TOpenDialogOptions& options,
                                          const std::function<void(const std::string&)>& notFound,
                                          const std::function<void(Fl_Window&)>& shown)
{
    // "." is the process's working directory.
    const std::string directory = options.InitialDir.empty() ? "." : options.InitialDir;
    const std::string pattern = FltkFilter(options.Filter);
    const std::string title = options.Title.empty() ? "Open" : options.Title;
    // The chooser takes any typed name (CREATE): whether it must exist is
    // decided here, after the default extension has gone on.
    Fl_File_Chooser chooser(directory.c_str(), pattern.empty() ? nullptr : pattern.c_str(),
                            Fl_File_Chooser::SINGLE | Fl_File_Chooser::CREATE, title.c_str());
    // Switching it off writes the toolkit's preferences; only when it is on.
    if (chooser.preview())
        chooser.preview(0);
    chooser.previewButton->hide();
    if (!options.FileName.empty()) {
        // A relative name is joined to InitialDir; an absolute name, or one with no InitialDir, is
        // used as given.
        const std::string start = options.FileName.front() == '/' || options.InitialDir.empty()
                                      ? options.FileName
                                      : options.InitialDir + "/" + options.FileName;
        chooser.value(start.c_str());
    }
    for (;;) {
        chooser.show();
        // The chooser keeps its window to itself; it is the one shown last.
        if (Fl_Window* window = Fl::first_window())
            shown(*window);
        // The model's timers are FLTK timeouts, so they keep firing while the chooser is up.
        while (chooser.shown())
            Fl::wait();
        const char* value = chooser.value();
        // A null or empty value means the user cancelled.
        if (!value || !*value)
            return std::nullopt;
        const std::string chosen = WithDefaultExtension(value, options.DefaultExt);
        if (!options.FileMustExist || IsFile(chosen))
            return chosen;
        // After the report the loop shows the chooser again.
        notFound(chosen);
    }
}
