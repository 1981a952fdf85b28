#pragma once

#include <cstdint>
#include <string>

#include "platform/classes/Component.h"

// Bits of a file dialog's Options, by the element's number.
using TOpenOptions = std::uint32_t;
constexpr TOpenOptions ofReadOnly = 1u << 0;
constexpr TOpenOptions ofOverwritePrompt = 1u << 1;
constexpr TOpenOptions ofHideReadOnly = 1u << 2;
constexpr TOpenOptions ofNoChangeDir = 1u << 3;
constexpr TOpenOptions ofShowHelp = 1u << 4;
constexpr TOpenOptions ofNoValidate = 1u << 5;
constexpr TOpenOptions ofAllowMultiSelect = 1u << 6;
constexpr TOpenOptions ofExtensionDifferent = 1u << 7;
constexpr TOpenOptions ofPathMustExist = 1u << 8;
constexpr TOpenOptions ofFileMustExist = 1u << 9;
constexpr TOpenOptions ofCreatePrompt = 1u << 10;
constexpr TOpenOptions ofShareAware = 1u << 11;
constexpr TOpenOptions ofNoReadOnlyReturn = 1u << 12;
constexpr TOpenOptions ofNoTestFileCreate = 1u << 13;
constexpr TOpenOptions ofNoNetworkButton = 1u << 14;
constexpr TOpenOptions ofNoLongNames = 1u << 15;
constexpr TOpenOptions ofOldStyleDialog = 1u << 16;
constexpr TOpenOptions ofNoDereferenceLinks = 1u << 17;
constexpr TOpenOptions ofEnableIncludeNotify = 1u << 18;
constexpr TOpenOptions ofEnableSizing = 1u << 19;

// The file-open dialog, as a component of a form. Execute asks the backend;
// a chosen name without an extension gets DefaultExt.
class TOpenDialog : public TComponent {
public:
    KV_CLASS_NAME(TOpenDialog)
    KV_PUBLISHED

    using TComponent::TComponent;

    const std::string& DefaultExt() const { return defaultExt_; }
    void SetDefaultExt(const std::string& v) { defaultExt_ = v; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& v) { fileName_ = v; }
    // Pairs of a description and a pattern, all separated by '|':
    // "Bitmap Files (*.bmp)|*.bmp".
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& v) { filter_ = v; }
    const std::string& InitialDir() const { return initialDir_; }
    void SetInitialDir(const std::string& v) { initialDir_ = v; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions v) { options_ = v; }
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& v) { title_ = v; }

    // Shows the dialog, starting with FileName; true and the chosen name in
    // FileName, or false when the user cancels (FileName stays). Needs the
    // application.
    bool Execute();

private:
    std::string defaultExt_;
    std::string fileName_;
    std::string filter_;
    std::string initialDir_;
    TOpenOptions options_ = ofHideReadOnly | ofEnableSizing;
    std::string title_;
};
