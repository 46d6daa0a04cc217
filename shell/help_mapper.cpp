#include "shell/help_mapper.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "shell/folders.h"
#include "platform/c_locale.h"
#include "platform/host.h"
#include "platform/profile.h"
#include "platform/read_guard.h"

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string HelpMapper::TopicKey(int topicId) {
  return platform::FormatC("W%08X.html", static_cast<unsigned>(topicId));
}

std::string HelpMapper::DefaultHelpFolder() {
  platform::Profile& profile = platform::GetProfile();
  if (profile.Has("Settings", "HelpPath")) return profile.GetString("Settings", "HelpPath");
  // The build writes the pages beside the program; an installed program has them in its data.
  const std::string beside = GetModuleFolder() + "htmlhelp/";
  if (IsFile(beside + "index.html")) return beside;
  return GetInstallFolder() + "htmlhelp/";
}

std::map<std::string, std::string> HelpMapper::ReadIndex(const std::string& path) {
  std::map<std::string, std::string> index;
  FILE* f = platform::OpenStreamForReading(path, "r");
  if (!f) return index;
  // Lines come through a buffer of 1023 characters; a longer line arrives in pieces, each
  // taken as a line of its own.
  char buffer[1023];
  while (std::fgets(buffer, sizeof buffer, f)) {
    size_t len = std::strlen(buffer);
    size_t b = 0;
    while (b < len && IsTrimmed(buffer[b])) ++b;
    while (len > b && IsTrimmed(buffer[len - 1])) --len;
    std::string line(buffer + b, len - b);
    size_t comma = line.find(',');
    if (line.empty() || comma == std::string::npos || comma == 0) continue;
    index[line.substr(0, comma)] = line.substr(comma + 1);
  }
  std::fclose(f);
  return index;
}

void HelpMapper::Load() {
  helpFolder_ = DefaultHelpFolder();
  topicIndex_ = ReadIndex(helpFolder_ + "helpindex.txt");
  loaded_ = true;
}

std::string HelpMapper::PageFor(int topicId, int command) {
  if (!loaded_) Load();
  switch (command) {
    case kFinder: return helpFolder_ + "helpfinder.html";
    case kContents: return helpFolder_ + "index.html";
    case kContext: {
      std::string key = TopicKey(topicId);
      auto it = topicIndex_.find(key);
      return helpFolder_ + (it != topicIndex_.end() ? it->second : key);
    }
    default: return platform::FormatC("[[Unknown Help command %d]]", command);
  }
}

bool HelpMapper::ShowTopic(int topicId, int command) {
  std::string page = PageFor(topicId, command);
  // A topic without a page of its own opens the contents.
  if (!IsFile(page)) page = PageFor(topicId, kContents);
  if (!IsFile(page)) {
    platform::AfxMessageBox("The help pages are not installed: " + page + " was not found.");
    return false;
  }
  // Where no window can show it, the user is at least told where the page is.
  if (!platform::GetHost().OpenHelpPage(page))
    platform::AfxMessageBox("The help page cannot be shown here. It is " + page);
  return true;
}
