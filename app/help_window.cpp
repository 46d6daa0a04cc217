/*
 * Builds a small page viewer whose text browser holds the history and drives the rest by signals:
 * its availability signals enable the two buttons, and each change of source renames the window
 * after the page. ShowPage checks the file before the browser is touched, so a bad path leaves the
 * current page in view.
 */
#include "app/help_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ferrow {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle("Ferrow Help");
  setObjectName("helpWindow");
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  back_ = new QToolButton(this);
  back_->setText("Back");
  forward_ = new QToolButton(this);
  forward_->setText("Forward");
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addStretch();
  layout->addLayout(bar);
  browser_ = new QTextBrowser(this);
  // Pages of the help folder open here; a link to the web opens in the desktop's browser.
  browser_->setOpenExternalLinks(true);
  layout->addWidget(browser_, 1);
  // Both start disabled because the history is empty; the signals connected below take over from
  // here.
  back_->setEnabled(false);
  forward_->setEnabled(false);
  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    // A page without a title must not leave the previous page's title on the window.
    setWindowTitle(title.isEmpty() ? QStringLiteral("Ferrow Help") : title);
  });
  resize(720, 560);
}

bool HelpWindow::ShowPage(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile() || !file.isReadable()) return false;
  browser_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
  // A readable file can still yield no content, and that also counts as a failure.
  return !browser_->document()->isEmpty();
}

}  // namespace ferrow
