// Temporary file, write, flush to disk, then rename (or link, which never
// replaces an existing file) into place.
#include "atomic_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

namespace pgorient_tools {
namespace {

std::string LowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool IsTiffFormat(int format) { return format == IFF_TIFF_G4 || format == IFF_TIFF_ZIP; }

// The file format for one page: 1-bit TIFF pages are G4, others deflated.
int PageFormat(int format, Pix* page) {
  if (IsTiffFormat(format)) return pixGetDepth(page) == 1 ? IFF_TIFF_G4 : IFF_TIFF_ZIP;
  return format;
}

// Removes the temporary file unless it was handed over.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) : path_(target + ".tmpXXXXXX") {
    const int fd = mkstemp(path_.data());
    if (fd < 0)
      throw std::runtime_error("Cannot create a temporary file beside " + target + ": " +
                               std::strerror(errno) + ".");
    // mkstemp makes the file private; the output gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
  }
  ~TemporaryFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  void Release() { path_.clear(); }

 private:
  std::string path_;
};

void SyncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

int OutputFormatFor(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == "png") return IFF_PNG;
  if (ext == "tif" || ext == "tiff") return IFF_TIFF_G4;
  if (ext == "pbm" || ext == "pgm" || ext == "ppm" || ext == "pnm") return IFF_PNM;
  if (ext == "jpg" || ext == "jpeg") return IFF_JFIF_JPEG;
  if (ext == "pdf")
    throw InputError("A PDF is written only by fix, from a PDF input, not to " + path + ".");
  throw InputError("Cannot tell the output format of " + path +
                   "; end its name in .png, .tif, .pbm, .pgm, .ppm or .jpg.");
}

void CheckOutputFree(const std::string& path, bool force) {
  struct stat info {};
  if (!force && stat(path.c_str(), &info) == 0)
    throw InputError(path + " exists; use --force to replace it.");
}

void CheckNotInput(const std::string& input, const std::string& output) {
  struct stat in {
  }, out{};
  if (stat(input.c_str(), &in) == 0 && stat(output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
      in.st_ino == out.st_ino)
    throw InputError(output + " is the input file; write the result to another file.");
}

void WriteAtomically(const std::string& path, bool force,
                     const std::function<void(const std::string&)>& write) {
  CheckOutputFree(path, force);
  TemporaryFile temporary(path);
  write(temporary.path());
  SyncFile(temporary.path());
  if (force) {
    if (rename(temporary.path().c_str(), path.c_str()) != 0)
      throw std::runtime_error("Cannot write " + path + ": " + std::strerror(errno) + ".");
  } else {
    // link() fails instead of replacing a file that appeared meanwhile.
    if (link(temporary.path().c_str(), path.c_str()) != 0) {
      if (errno == EPERM || errno == EOPNOTSUPP) {  // a file system without hard links
        CheckOutputFree(path, false);
        if (rename(temporary.path().c_str(), path.c_str()) == 0) {
          temporary.Release();
          return;
        }
      }
      if (errno == EEXIST) throw InputError(path + " exists; use --force to replace it.");
      throw std::runtime_error("Cannot write " + path + ": " + std::strerror(errno) + ".");
    }
  }
  // After a rename the temporary name is gone; after a link it is removed.
  if (force) temporary.Release();
}

void WritePagesAtomically(const std::vector<Pix*>& pages, const std::string& path, bool force) {
  const int format = OutputFormatFor(path);
  if (pages.empty()) throw std::runtime_error("There is no page to write to " + path + ".");
  if (pages.size() > 1 && !IsTiffFormat(format))
    throw InputError("The input has " + std::to_string(pages.size()) +
                     " pages; only a TIFF output (.tif) holds them all.");
  WriteAtomically(path, force, [&](const std::string& temporary) {
    for (size_t i = 0; i < pages.size(); ++i) {
      Pix* page = pages[i];
      l_int32 failed = 1;
      if (IsTiffFormat(format)) {
        failed =
            pixWriteTiff(temporary.c_str(), page, PageFormat(format, page), i == 0 ? "w" : "a");
      } else if (format == IFF_JFIF_JPEG && pixGetDepth(page) == 1) {
        // JPEG holds no 1-bit pages; write them as 8-bit gray.
        pgorient_host::PixPtr gray(pixConvertTo8(page, 0));
        failed = gray ? pixWrite(temporary.c_str(), gray.get(), format) : 1;
      } else {
        failed = pixWrite(temporary.c_str(), page, format);
      }
      if (failed != 0) throw std::runtime_error("Cannot write " + path + ".");
    }
  });
}

}  // namespace pgorient_tools
