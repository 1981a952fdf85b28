#include "saver/ProgramEntry.h"

#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/Backend.h"
#include "saver/frmAbout.h"
#include "saver/frmChangePassword.h"
#include "saver/frmScreensaver.h"
#include "saver/Settings.h"

TRunMode RunModeFromArguments(std::span<const std::string> arguments)
{
    if (arguments.empty())
        return TRunMode::rmSettings;
    std::string mode = arguments.front();
    if (mode.size() >= 2) {
        char c = mode[1];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        mode.assign(1, c);
    }
    if (mode.empty())
        return TRunMode::rmNone;
    switch (mode[0]) {
    case 'A': return TRunMode::rmChangePassword;
    case 'C': return TRunMode::rmSettings;
    case 'S': return TRunMode::rmSaver;
    default: return TRunMode::rmNone;
    }
}

int RunProgram(Backend& backend, std::span<const std::string> arguments)
{
    TApplication application(backend);
    const TRunMode mode = RunModeFromArguments(arguments);
    // Looked for before this copy has a title, so it never finds itself. Any
    // program can title a window so: the saver goes by its instance lock
    // instead (TSaverLock::ClaimInstance, before anything is read), lest a
    // forged title keep the screen from locking.
    if (mode != TRunMode::rmSaver && backend.FindWindowByTitle(std::string(ApplicationTitle))) {
        application.Terminate();
        return 0;
    }
    application.SetTitle(std::string(ApplicationTitle));

    switch (mode) {
    case TRunMode::rmSaver:
        // A message box over a lock would wait for a click; an error goes
        // to stderr and the saver goes on.
        application.OnException = TExceptionEvent([](TObject*, const std::exception& error) {
            std::fprintf(stderr, "kolvane: %s\n", error.what());
        });
        application.CreateForm(frmScreensaver);
        if (frmScreensaver->InputRefused) {
            delete frmScreensaver;
            frmScreensaver = nullptr;
            return 1;
        }
        break;
    case TRunMode::rmSettings:
        // The settings dialog is the main form; the change-password dialog
        // waits hidden for its Password button.
        application.CreateForm(frmAbout);
        application.CreateForm(frmChangePassword);
        break;
    case TRunMode::rmChangePassword: application.CreateForm(frmChangePassword); break;
    case TRunMode::rmNone: break;
    }
    // A settings file that is not safe to read is neither used nor replaced;
    // say so before the dialog, rather than let it look like a first run.
    if (mode == TRunMode::rmSettings || mode == TRunMode::rmChangePassword)
        if (const std::optional<std::string> problem = SettingsFileProblem())
            application.MessageBox("De instellingen worden niet gebruikt en kunnen niet worden bewaard: " + *problem,
                                   "Fout", MB_OK | MB_ICONWARNING);
    application.Run();
    frmScreensaver = nullptr;
    frmAbout = nullptr;
    frmChangePassword = nullptr;
    return 0;
}
