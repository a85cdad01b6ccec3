/*
 * Works out how to open a document in a browser: the program to run, its one argument, and the
 * path of a documentation file. Both public functions first put a name that does not start with
 * "/" under the help folder, then test the result for the drive form. The string helpers do the
 * rewriting, and the file and environment lookups choose the program.
 */
#include "session/browser.h"

#include <cctype>
#include <iostream>

#include "platform/environment.h"
#include "session/context.h"
#include "session/paths.h"

namespace zarn {

namespace {

const char* const desktop_browsers[] = {"/usr/bin/firefox", "/usr/bin/chromium"};
const char* const fallback_browser = "/usr/bin/x-www-browser";
const char* const default_drive_folder = "c:/pelq/";
// The prefix under which the POSIX layer shows the drives of the host
// system, followed by the drive letter and "/".
const std::string drive_prefix = "/cygdrive/";

// Looks at the first four characters, so an "https" address passes as well.
bool is_web_address(const std::string& url) { return url.compare(0, 4, "http") == 0; }

// The prefix has 10 characters, so the shortest match is 12 long: "/cygdrive/c/". The size test
// must come first, since it guards the two index reads after it.
bool is_drive_form(const std::string& name) {
  return name.size() >= drive_prefix.size() + 2 && name.compare(0, drive_prefix.size(), drive_prefix) == 0 &&
         std::isalpha(static_cast<unsigned char>(name[drive_prefix.size()])) && name[drive_prefix.size() + 1] == '/';
}

// "/cygdrive/c/rest" as "c:/rest".
std::string drive_path(const std::string& name) {
  // For "/cygdrive/c/a.html" index 10 is the letter "c" and the rest from index 11 keeps its
  // slash, giving "c:/a.html".
  return std::string(1, name[drive_prefix.size()]) + ":" + name.substr(drive_prefix.size() + 1);
}

// A name that needs rebuilding as a drive path: one in drive form, or a
// relative one (neither absolute nor with a drive letter).
bool needs_drive_path(const std::string& name) {
  // An empty name counts as relative. "/usr/a" and "c:/a" are left alone.
  if (is_drive_form(name)) return true;
  return !(!name.empty() && name[0] == '/') && !(name.size() > 1 && name[1] == ':');
}

std::string rebuilt_as_drive_path(const std::string& name) {
  if (is_drive_form(name)) return drive_path(name);
  const std::string& work = work_folder();
  return (is_drive_form(work) ? drive_path(work) : std::string(default_drive_folder)) + name;
}

// The replacement may be longer than one character: browser_command passes one backslash,
// browser_file_path two.
std::string replace_slashes(const std::string& text, const std::string& by) {
  std::string out;
  for (char c : text) {
    if (c == '/')
      out += by;
    else
      out += c;
  }
  return out;
}

std::string under_help_folder(const std::string& name) {
  return !name.empty() && name[0] == '/' ? name : help_folder() + name;
}

}  // namespace

browser_invocation browser_command(const std::string& url) {
  const bool local = !is_web_address(url);
  const std::string name = local ? under_help_folder(url) : url;
  std::string target = local ? "file:" + name : url;
  if (debug_infolevel) std::cerr << target << std::endl;
  const char* browser = nullptr;
  // The test of browser keeps the first readable candidate, so the array order is the order of
  // preference.
  for (const char* candidate : desktop_browsers)
    if (!browser && file_is_readable(candidate)) browser = candidate;
  if (local && needs_drive_path(name)) {
    std::string rebuilt = rebuilt_as_drive_path(name);
    std::cerr << "s1=" << rebuilt << std::endl;
    if (!browser) {
      rebuilt = replace_slashes(rebuilt, "\\");
      std::cerr << "s2=" << rebuilt << std::endl;
      target = "file:" + rebuilt;
    }
  }
  browser_invocation command;
  std::string chosen;
  if (browser)
    command.program = browser;
  else if (environment_variable("BROWSER", chosen))
    command.program = chosen;
  else
    command.program = fallback_browser;
  command.arguments.push_back(target);
  if (debug_infolevel) std::cerr << "// Running command:" << command.program << " " << target << std::endl;
  return command;
}

std::string browser_file_path(const std::string& name) {
  const std::string path = under_help_folder(name);
  if (!needs_drive_path(path)) return path;
  return replace_slashes(rebuilt_as_drive_path(path), "\\\\");
}

}  // namespace zarn
