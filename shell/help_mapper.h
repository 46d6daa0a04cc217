// Help pages: maps a help context to an HTML page of the help folder and opens it.
//
// Every dialog asks help for its context (its template id, or the help id given to a generic
// value dialog); the context number is 0x20000 + that id. The page of a context is looked up in
// the help folder's "helpindex.txt" under the key "W%08X.html" of the context number; lines
// read "key,file". The index is read once, on the first lookup. The main frame owns the mapper.
#pragma once

#include <map>
#include <string>

class HelpMapper {
 public:
  static constexpr int kFinder = 0;    // the search page
  static constexpr int kContents = 1;  // the contents page
  static constexpr int kContext = 15;  // the page of a help context
  static constexpr int kContextBase = 0x20000;

  // Opens the page for `command`, or the contents when it has none; false (after a message)
  // only when the help pages are not installed at all.
  bool ShowTopic(int topicId, int command);

  // The page `command` names (reads the index on the first call).
  std::string PageFor(int topicId, int command);
  // The index key of a context number: "W%08X.html".
  static std::string TopicKey(int topicId);

  // The help folder: "Settings"/"HelpPath" as stored, else the program's folder + "htmlhelp/"
  // when the build wrote the pages there, else GetInstallFolder() + "htmlhelp/".
  static std::string DefaultHelpFolder();

  // Reads an index file into the map (later keys replace earlier ones).
  static std::map<std::string, std::string> ReadIndex(const std::string& path);

  const std::map<std::string, std::string>& Index() const { return topicIndex_; }
  const std::string& HelpFolder() const { return helpFolder_; }
  bool Loaded() const { return loaded_; }

 private:
  void Load();

  std::map<std::string, std::string> topicIndex_;
  std::string helpFolder_;
  bool loaded_ = false;
};
