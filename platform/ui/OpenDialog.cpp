/*
 * Names the Options bits for form files and runs the file-open dialog through the application's
 * backend. Execute copies the title, filter, default extension, initial directory and current file
 * name into the backend's options, along with two of the option bits. The other bits are stored
 * and published but not passed on. A missing answer means the user cancelled and leaves FileName
 * alone. Otherwise the chosen name replaces FileName, with DefaultExt appended when the name has
 * no extension.
 */
#include "platform/ui/OpenDialog.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/PropertyList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"

namespace {
const TIdentMap& OptionNames()
{
    // Each number is the bit position of the matching of* constant (1u << n), so a stored set and
    // the Options value agree bit for bit.
    static const TIdentMap map{
        {"ofReadOnly", 0},          {"ofOverwritePrompt", 1},     {"ofHideReadOnly", 2},
        {"ofNoChangeDir", 3},       {"ofShowHelp", 4},            {"ofNoValidate", 5},
        {"ofAllowMultiSelect", 6},  {"ofExtensionDifferent", 7},  {"ofPathMustExist", 8},
        {"ofFileMustExist", 9},     {"ofCreatePrompt", 10},       {"ofShareAware", 11},
        {"ofNoReadOnlyReturn", 12}, {"ofNoTestFileCreate", 13},   {"ofNoNetworkButton", 14},
        {"ofNoLongNames", 15},      {"ofOldStyleDialog", 16},     {"ofNoDereferenceLinks", 17},
        {"ofEnableIncludeNotify", 18}, {"ofEnableSizing", 19},
    };
    return map;
}

// Whether the last component of Path has an extension.
bool HasExtension(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot counts only when it comes after the last slash and is not the first character of the
    // last component. Examples: "a.txt" has an extension. "/x.d/file" has none, since its dot
    // comes before the slash. "/tmp/.rc" has none, since its dot directly follows the slash.
    // "file." counts as having one.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}
} // namespace

const TPropertyList& TOpenDialog::PublishedList()
{
    static const TPropertyList list(TComponent::PublishedList(), {
        TPropInfo::String<TOpenDialog>("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt),
        TPropInfo::String<TOpenDialog>("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName),
        TPropInfo::String<TOpenDialog>("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter),
        TPropInfo::String<TOpenDialog>("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir),
        TPropInfo::Set<TOpenDialog>("Options", OptionNames(), &TOpenDialog::Options, &TOpenDialog::SetOptions)
            .WithDefault(ofHideReadOnly | ofEnableSizing),
        TPropInfo::String<TOpenDialog>("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle),
    });
    return list;
}

bool TOpenDialog::Execute()
{
    // The check runs before any options are built, so a failed call leaves FileName untouched.
    if (!Application)
        throw EInvalidOperation("Cannot show a dialog without an application");
    TOpenDialogOptions options;
    options.Title = title_;
    options.Filter = filter_;
    options.DefaultExt = defaultExt_;
    options.InitialDir = initialDir_;
    options.FileName = fileName_;
    options.FileMustExist = (options_ & ofFileMustExist) != 0;
    options.HideReadOnly = (options_ & ofHideReadOnly) != 0;
    auto chosen = Application->GetBackend().OpenFileDialog(options);
    if (!chosen)
        return false;
    // Example: with DefaultExt "bmp", "/tmp/pic" becomes "/tmp/pic.bmp", because the dot is added
    // here and DefaultExt is stored without one. An empty answer stays empty.
    if (!defaultExt_.empty() && !chosen->empty() && !HasExtension(*chosen))
        *chosen += "." + defaultExt_;
    fileName_ = std::move(*chosen);
    return true;
}
