#include "shell/command_router.h"

#include <exception>
#include <new>
#include <string>

#include "platform/host.h"
#include "shell/ferrow_doc.h"
#include "shell/user_command.h"

namespace {

// Runs a command and turns whatever it throws into a message.
template <typename Fn>
void Guarded(Fn run) {
  try {
    run();
  } catch (const std::bad_alloc&) {
    platform::AfxMessageBox("There is not enough memory to complete this command.", platform::MessageButtons::Ok,
                            platform::MessageIcon::Error);
  } catch (const std::exception& e) {
    platform::AfxMessageBox(std::string("The command could not be completed:\n") + e.what(),
                            platform::MessageButtons::Ok, platform::MessageIcon::Error);
  } catch (...) {
    platform::AfxMessageBox("The command could not be completed.", platform::MessageButtons::Ok,
                            platform::MessageIcon::Error);
  }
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
