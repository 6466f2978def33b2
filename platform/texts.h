#pragma once

// Every text of the toolkit that the player can see, in one place, the same on every platform.
// The window's own texts belong to the window (window/mainform.cpp), the menu launcher's to the
// launcher (launcher/texts.h).

#include <string>

namespace platform::texts {

// The error dialog of the message loop.
extern const char* const error_title;
extern const char* const error_continue;
extern const char* const error_quit;
// The boxes of the title bar the program draws itself (on Wayland), as screen readers name them,
// and its window menu's items.
extern const char* const title_bar_minimize;
extern const char* const title_bar_close;
// The dialog's whole text: what happened, what the two buttons do, then `message`.
std::string ErrorDialogText(const std::string& message);
// The same error where the dialog can offer only the system's OK, which goes back to the window:
// what happened, then `message`.
std::string ErrorNoticeText(const std::string& message);
// Shown in place of the message of an error that carries none.
extern const char* const unknown_error;

// A failed save: the file's full path and the reason. A reason, here and below, carries no full
// stop of its own; the whole message ends with one.
std::string SaveFailed(const std::string& path, const std::string& reason);
// The reason when the system has no words for error `code`.
std::string SystemError(long code);
// Reasons of our own for refusing a file (on Linux), each after the file's full path. `here` is
// the full path a link leads to (as far as it exists, and the first name that does not), or the
// link itself; `kind` is one of the kinds below.
std::string LinkToMissingFile(const std::string& here);
std::string LinkToMissingFolder(const std::string& here);
std::string ForeignLinkInSharedFolder(const std::string& link);
std::string LinkToSpecialFile(const char* kind, const std::string& here);
std::string SpecialFile(const char* kind);
extern const char* const kind_folder;
extern const char* const kind_fifo;
extern const char* const kind_socket;
extern const char* const kind_device;
extern const char* const kind_special;
// The system's `reason` for a refused write, and why it refused.
std::string ImmutableFile(const std::string& reason);
std::string AppendOnlyFile(const std::string& reason);
// The four failures a player can mend himself, told apart, each in the words of its row in the
// README's "When a save fails", after the system's `reason`: the file may not be written, the
// folder may not be written into, another program holds the file, the disk is full.
std::string ReadOnlyFile(const std::string& reason);
std::string FolderNotWritable(const std::string& reason);
std::string FileInUse(const std::string& reason);
std::string DiskFull(const std::string& reason);
// The reason when nothing may be written on the disk the file is on (mounted read-only, a locked
// card), the same on both systems.
extern const char* const read_only_file_system;
// The reason when the connection to the network folder the file is in was lost (both systems).
extern const char* const network_folder_lost;
// The reason when Windows' Controlled Folder Access kept the program from writing in the folder,
// with both ways out.
extern const char* const protected_folder;
// The reason when the old file may not be replaced: neither its rights nor its folder's let the
// player delete it, and a save would leave behind what he cannot remove.
extern const char* const old_file_not_replaceable;
// The reason when the old file's rights could not be given to the new one, nor narrower ones,
// for the system's `reason`.
std::string RightsNotKept(const std::string& reason);
// The reason for refusing to save into the Windows folder or the system folder (on Windows),
// `folder` being its full path. Wine falls back to the Windows folder when it cannot open the
// folder the program was started from, so `under_wine` names that as a cause too.
std::string InWindowsFolder(const std::string& folder, bool under_wine);
std::string InSystemFolder(const std::string& folder);
// The same when it was settings.xml, a link, that led into one of them, `folder`.
std::string LinkIntoWindowsFolder(const std::string& folder);
std::string LinkIntoSystemFolder(const std::string& folder);

// What the command interpreter says when it cannot start a script after a save, the same on every
// platform: whole sentences, each with its full stop. The script's full path, then the reason,
// which gets a full stop where it has none (the system's reasons have none); the reasons below
// are the program's own.
std::string ScriptNotStarted(const std::string& path, const std::string& reason);
extern const char* const script_missing;
extern const char* const script_is_folder;
extern const char* const script_unreadable;
// The script's path is longer than Wine (on Linux) or Windows starts a file by.
extern const char* const script_path_too_long_for_wine;
extern const char* const script_path_too_long_for_windows;
// The script lies in a network folder (\\server\share), from which cmd starts nothing.
extern const char* const script_in_network_folder;
// The Wine prefix the script would run in, `prefix`, is a 32-bit one (on Linux).
std::string ThirtyTwoBitWinePrefix(const std::string& prefix);
// `program` was found (its full path) but did not start, for `reason`: a whole message, or the
// reason of the one above.
std::string ProgramNotStarted(const std::string& program, const std::string& reason);
// Neither program that can start the script was found.
std::string NoProgramForScript(const std::string& wine, const std::string& opener);
// The notice after a save of `saved` (its full path) that stood, when the interpreter could not
// start the script and said `complaint`.
std::string SavedButScriptNotStarted(const std::string& saved, const std::string& complaint);

// The program's own parts.
std::string MissingResource(const std::string& name, const std::string& owner);
// What of the window's picture could not be read: its header (not a PNG), its pixels (a damaged
// PNG), or it could not be brought to the size it is drawn at.
enum class PictureStep { Header, Pixels, Scaling };
std::string BrokenPicture(PictureStep step);
extern const char* const window_not_created;
extern const char* const control_not_created;
extern const char* const icon_not_created;
extern const char* const window_not_drawn;
extern const char* const window_closed;
// No display to open the program's windows on: none is named (DISPLAY and WAYLAND_DISPLAY are
// empty), or the one named, `display`, could not be opened. Each a line on stderr of its own.
extern const char* const no_display;
std::string DisplayNotOpened(const std::string& display);

} // namespace platform::texts
