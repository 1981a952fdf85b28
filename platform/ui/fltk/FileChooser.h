#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Backend.h"

class Fl_Window;

// An open dialog's filter ("Bitmap Files (*.bmp)|*.bmp|All files|*.*") as
// the FLTK chooser's pattern: one "Name (masks)" entry per pair, entries
// apart by tabs, several masks of a pair ("*.bmp;*.dib") as "{*.bmp,*.dib}",
// and "*.*" as every file. A pair's name loses a mask list in brackets it
// already carries, which the chooser would otherwise read as the masks.
std::string FltkFilter(const std::string& filter);
// Path with "." and DefaultExt added when its file name has no extension.
std::string WithDefaultExtension(const std::string& path, const std::string& defaultExt);

// FLTK's file chooser for one existing or new file, with the filter, the
// start directory and name, and the default extension; no preview (no file
// goes through the toolkit's image loaders). Where the file must exist and
// does not, NotFound reports it and the chooser opens again. Shown runs once
// the chooser is up. Nothing when cancelled.
std::optional<std::string> RunFileChooser(const TOpenDialogOptions& options,
                                          const std::function<void(const std::string&)>& notFound,
                                          const std::function<void(Fl_Window&)>& shown);
