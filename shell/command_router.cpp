#include "shell/command_router.h"

#include <exception>
#include <new>
#include <string>

#include "core/therm.h"
#include "platform/host.h"
#include "shell/ferrow_doc.h"
#include "shell/user_command.h"

namespace {

// Runs a command and turns whatever it throws into a message. Progress the command left open
// ends first: its window would otherwise keep the input blocked, so the message could not be
// answered.
template <typename Fn>
void Guarded(Fn run) {
  std::string message;
  try {
    run();
    return;
  } catch (const std::bad_alloc&) {
    message = "There is not enough memory to complete this command.";
  } catch (const std::exception& e) {
    message = std::string("The command could not be completed:\n") + e.what();
  } catch (...) {
    message = "The command could not be completed.";
  }
  GetTherm().End();
  GetTherm().ClearCancel();
  platform::AfxMessageBox(message, platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

}  // namespace

bool CommandRouter::Route(unsigned id) {
  if (UserCommand::BaseDefinition* def = UserCommand::Registry::Instance().FindByCommand(id)) {
    Guarded([def] { def->Run(UserCommand::RunArguments{}); });
    return true;
  }
  // A disabled command does not run, whichever way it was chosen (menu, button, key, script).
  if (!doc_ || !Update(id).enabled) return false;
  Guarded([&] { table_->Run(id, doc_->GetContext()); });
  return true;
}

CmdUI CommandRouter::Update(unsigned id) {
  CmdUI ui;
  ui.id = id;
  if (UserCommand::Registry::Instance().FindByCommand(id)) return ui;
  bool known = false;
  if (doc_) {
    try {
      known = table_->Update(id, doc_->GetContext(), ui);
    } catch (...) {
      known = false;
    }
  }
  if (!known) ui.Enable(false);
  return ui;
}
