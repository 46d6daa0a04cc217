// The headless command runner behind ferrow-batch.
//
// A script drives the real application, document and command table through a scripted host, one
// step a line:
//   new W H [LEFT RIGHT TOP BOTTOM]   File > New, the wizard answered
//   start ARGS...                     (first step only) the program's command line
//   open PATH | save PATH             by the file name's extension (as the command line opens)
//   dialog-open PATH [FILTER]         File > Open, the dialog answered with the path and the
//                                     filter of that name ("PNG Texture"; "All Files" otherwise)
//   saveas PATH [FILTER]              File > Save As, answered the same way
//   recent N                          the N-th file of the recent-file list
//   drop PATH                         a file dropped on the window
//   close                             closing the window: prints "closing: yes|no"
//   state                             prints the path, title, modified flag, undo count and
//                                     the recent-file list
//   undo | redo
//   run "MENU TEXT"                   the command with that menu text ("Gaussian Blur...", or
//                                     qualified by popups: "Select>Flip Vertically")
//     LABEL = VALUE                   answers a field of the command's dialog by its label
//     cancel                          presses Cancel (OK otherwise)
//     next                            the next dialog of the same command
//     answer No|Cancel|Yes|OK         answers the step's questions
//     file PATH [PATH...] | file cancel  answers the step's next file chooser (several paths
//                                     where it allows several)
//     folder PATH | folder cancel     answers the step's next folder chooser
//   info                              prints "W H left right top bottom min max"
//   view                              prints "zoom Z scroll X Y of LIMITX LIMITY" (the view's
//                                     window has a client of 800 x 600)
//   heights PATH                      raw little-endian float32, row 0 (south) first
//   texture PATH                      PNG
//   selection PATH                    8-bit PGM, north row first
// Every message box prints "message: TEXT", every question "question: TEXT -> ANSWER", every
// file chooser left cancelled (unanswered or answered "file cancel") "file dialog: TITLE ->
// cancelled" (line
// feeds in texts printed as \n). A failed step prints its reason on the error stream and ends
// the script with status 1. Blank lines and lines starting with '#' are skipped.
#pragma once

#include <iosfwd>
#include <string>

namespace ferrow {

// Runs the script text; 0 when every step succeeded, 1 otherwise. The settings live in memory,
// or, given a profile file, are read from it at start and written back at exit as the program's.
int RunBatchScript(const std::string& script, std::ostream& out, std::ostream& err, const std::string& profile = {});
int RunBatchFile(const std::string& path, std::ostream& out, std::ostream& err, const std::string& profile = {});

}  // namespace ferrow
