/*
 * Collects what the swap needs from the running process, renders it as sh text and writes that to
 * the updates folder. The script polls the process id, moves the old executable aside, moves the
 * new file in and starts it with the same arguments. Since the id is this process's own, a script
 * only fits the run that staged it.
 */
#include "suite/services/updates/update_script.h"

#include <fstream>
#include <stdexcept>

#include "platform/executable_path.h"
#include "platform/own_process.h"
#include "suite/services/updates/update_files.h"
#include "suite/services/zevaro_manager.h"

std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += "'";
  return quoted;
}

std::string UpdateScriptText(const TUpdateScriptPlan& plan) {
  std::string start_command = "\"$exe\"";
  for (const std::string& argument : plan.arguments) {
    start_command += ' ';
    start_command += ShellQuoted(argument);
  }

  std::string text;
  text += "#!/bin/sh\n";
  text += "# Installs a downloaded update once the program that staged it has exited.\n";
  text += "pid=";
  text += std::to_string(plan.program_pid);
  text += "\n";
  text += "exe=";
  text += ShellQuoted(plan.executable.string());
  text += "\n";
  text += "new=";
  text += ShellQuoted(plan.new_file.string());
  text += "\n";
  text += "self=";
  text += ShellQuoted(plan.script.string());
  text += "\n";
  text += "waited=0\n";
  // Signal 0 only tests whether the process exists. Each turn sleeps one second, so after 120
  // turns the script deletes itself and exits before any file has moved.
  text += "while kill -0 \"$pid\" 2>/dev/null; do\n";
  text += "  if [ \"$waited\" -ge ";
  text += std::to_string(kUpdateScriptWaitSeconds);
  text += " ]; then\n";
  text += "    rm -f -- \"$self\"\n";
  text += "    exit 1\n";
  text += "  fi\n";
  text += "  sleep 1\n";
  text += "  waited=$((waited + 1))\n";
  text += "done\n";
  // When this first move fails, nothing has been replaced yet, so the script only removes itself.
  text += "mv -f -- \"$exe\" \"$exe.bak\" || { rm -f -- \"$self\"; exit 1; }\n";
  // Without the new file in place the old one goes back, so the program can still be started.
  text += "if ! mv -f -- \"$new\" \"$exe\"; then\n";
  text += "  mv -f -- \"$exe.bak\" \"$exe\"\n";
  text += "  rm -f -- \"$self\"\n";
  text += "  exit 1\n";
  text += "fi\n";
  text += "chmod +x -- \"$exe\"\n";
  text += start_command;
  // The trailing "&" lets the script go on to delete itself while the new version runs.
  text += " </dev/null >/dev/null 2>&1 &\n";
  text += "rm -f -- \"$self\"\n";
  return text;
}

std::string WriteUpdateScript(TZevaroManager& manager, const std::filesystem::path& new_file,
                              std::string_view /*version*/) {
  TUpdateScriptPlan plan;
  plan.program_pid = OwnProcessId();
  plan.executable = ExecutablePath();
  // Made absolute because the script may run with another working directory.
  plan.new_file = std::filesystem::absolute(new_file);
  plan.arguments = OwnArguments();
  plan.script = std::filesystem::absolute(UpdateScriptPath(manager));
  if (plan.executable.empty()) throw std::runtime_error("the running executable's path is unknown");

  std::filesystem::create_directories(plan.script.parent_path());
  {
    std::ofstream file(plan.script, std::ios::binary | std::ios::trunc);
    file << UpdateScriptText(plan);
    // Closing before the test flushes the buffer, so a full disk is reported here instead of being
    // lost in the destructor.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + plan.script.string());
  }
  std::filesystem::permissions(plan.script, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  return plan.script.string();
}
