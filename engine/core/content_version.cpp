#include "engine/core/content_version.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/fnv.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/whole_file.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct Listed {
  std::string name;  // under the content folder, parts joined by '/'
  std::uint64_t size = 0;
  std::int64_t written_ns = 0;
};

bool is_version_file(const std::string& name) {
  const std::string file = kContentVersionFile;
  return name.compare(0, file.size(), file) == 0 && (name.size() == file.size() || name[file.size()] == '.');
}

// Adds the regular files under the open folder `dir` (closed here) to `out`; a link to a file
// counts as the file it leads to, a link to a folder is not followed. Each entry is looked at
// through its folder's handle: one stat of a name, not of a whole path from the root.
void list_folder(int dir, const std::string& prefix, std::vector<Listed>& out) {
  DIR* d = ::fdopendir(dir);
  if (!d) {
    ::close(dir);
    return;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      out.push_back({prefix + name, static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
    } else if (S_ISDIR(st.st_mode)) {
      struct stat link {};
      if (::fstatat(::dirfd(d), e->d_name, &link, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(link.st_mode)) continue;
      const int sub = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (sub >= 0) list_folder(sub, prefix + name + "/", out);
    }
  }
  ::closedir(d);
}

// Names in the order of their paths, part by part ("a/b" before "a-b"), which is the order the
// version has always hashed them in.
bool path_order(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    if (a[i] == '/') return true;
    if (b[i] == '/') return false;
    return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  }
  return a.size() < b.size();
}

// Every regular file under the content folder but the version file.
std::vector<Listed> list_files(const fs::path& root) {
  std::vector<Listed> files;
  const int dir = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) list_folder(dir, "", files);
  std::erase_if(files, [](const Listed& l) { return is_version_file(l.name); });
  std::sort(files.begin(), files.end(), [](const Listed& a, const Listed& b) { return path_order(a.name, b.name); });
  return files;
}

std::string stamp_of(const std::vector<Listed>& files) {
  Fnv f;
  for (const Listed& l : files) {
    f.text(l.name);
    f.value(l.size);
    f.value(l.written_ns);
  }
  return f.hex();
}

std::string hash_of(const fs::path& root, const std::vector<Listed>& files) {
  Fnv f;
  std::vector<char> buf(1 << 16);
  for (const Listed& l : files) {
    f.text(l.name);
    std::ifstream in(root / l.name, std::ios::binary);
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
      f.bytes(buf.data(), static_cast<std::size_t>(in.gcount()));
  }
  return f.hex();
}

bool is_hash(const nlohmann::json& j) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  return s.size() == 16 &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

struct Written {
  std::string stamp, version;
};

// What the version file holds; none when there is none, and when it is damaged a warning too,
// unless `quiet`.
std::optional<Written> read_version_file(const fs::path& root, bool quiet) {
  const fs::path file = root / kContentVersionFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  auto damaged = [&](const std::string& why) -> std::optional<Written> {
    if (!quiet) warn_once(file.string() + ": " + why + "; the content's version is worked out from its files");
    return std::nullopt;
  };
  nlohmann::json j;
  if (in.bad()) return damaged("cannot be read");
  if (auto e = parse_json_text(text.str(), j, 4)) return damaged(e->place() + ": " + e->message);
  if (!j.is_object()) return damaged("not an object");
  for (const char* key : {"stamp", "version"})
    if (!j.contains(key) || !is_hash(j[key])) return damaged(std::string("\"") + key + "\" must be 16 hex digits");
  return Written{j["stamp"].get<std::string>(), j["version"].get<std::string>()};
}

}  // namespace

std::string content_version(const fs::path& content_root) {
  static std::map<fs::path, Written> known;
  const std::vector<Listed> files = list_files(content_root);
  const std::string stamp = stamp_of(files);
  Written& k = known[content_root];
  if (k.stamp == stamp && !k.version.empty()) return k.version;
  k.stamp = stamp;
  if (auto w = read_version_file(content_root, false); w && w->stamp == stamp)
    k.version = w->version;
  else
    k.version = hash_of(content_root, files);
  return k.version;
}

std::string hash_content(const fs::path& content_root) { return hash_of(content_root, list_files(content_root)); }

bool write_content_version(const fs::path& content_root, std::string& error) {
  const std::vector<Listed> files = list_files(content_root);
  const std::string stamp = stamp_of(files);
  // A damaged file is about to be written anew: nothing to say of it.
  if (auto w = read_version_file(content_root, true); w && w->stamp == stamp) return true;
  const fs::path file = content_root / kContentVersionFile;
  const nlohmann::json doc = {{"stamp", stamp}, {"version", hash_of(content_root, files)}};
  return write_whole(file, file.string() + "." + std::to_string(::getpid()), doc.dump(1) + "\n", error);
}

}  // namespace engine
