// The program's help window: the HTML help pages (written by ferrow_helpgen into the help folder)
// shown in a text browser, so help works where the desktop has no browser. Links between pages
// stay in the window; links to the web go to the desktop's browser. Back and Forward walk the
// pages seen.
#pragma once

#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace ferrow {

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the page (a file of the help folder); false when it cannot be read.
  bool ShowPage(const QString& path);
  QTextBrowser* Browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
  QToolButton* back_;
  QToolButton* forward_;
};

}  // namespace ferrow
