// The content's version, which a replay's header carries so that a run recorded with one content
// is never played with another: a hash of the name and bytes of every file under the content
// folder (generated art and sounds included).
//
// Hashing all of it (16 MB) takes about 20 ms, so the build does it once: after the generators it
// writes the version into the content folder (kContentVersionFile) beside a stamp, a hash of every
// file's name, size and modification time. The game takes the written version only while the
// folder's stamp is still that stamp, which costs one look at each file's size and time; a file
// added, removed or edited since the build (or a folder copied without its times) changes the
// stamp, and the version is then worked out in full from the bytes, as the build would. So the
// version is always that of the bytes, whichever copy of the content holds them. What this does
// not see is a file rewritten with other bytes of the same size that keeps its modification time
// to the nanosecond, which takes a deliberate act, never an edit.
//
// Owns the version and its file; knows nothing of replays or of what the files hold.
#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Where the build keeps the version, under the content folder; it and the files it is written
// through (this name with a suffix) are left out of the version itself.
inline constexpr const char* kContentVersionFile = "generated/content_version.json";

// The version of the content as it stands: from the version file while the files' stamp is the
// one written there, else from the bytes. Each call looks at the files' sizes and times (about a
// millisecond for the game's content); the bytes are hashed at most once per folder and stamp in
// a process. A damaged version file is one warning naming it, and the bytes are hashed.
std::string content_version(const std::filesystem::path& content_root);

// The version worked out from the bytes, every time.
std::string hash_content(const std::filesystem::path& content_root);

// Writes the version file for the content as it stands, unless it holds this content's stamp
// already (the build runs this after every build, and a file left as it is keeps its time).
// Written whole or not at all; false with the reason in `error` when it cannot be written.
bool write_content_version(const std::filesystem::path& content_root, std::string& error);

}  // namespace engine
