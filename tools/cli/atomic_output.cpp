// Checks of the output path, then a temporary file, write, flush to disk,
// then rename (or link, which never replaces an existing file) into place.
#include "atomic_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "quiet_stderr.h"

namespace pgorient_tools {
namespace {

using pgorient_host::PixPtr;

// Gives the extension in lower case without its dot, or "" when there is none. A dot before the
// last slash belongs to a folder, so "out.d/page" has no extension; a name ending in a dot gives
// "" as well.
std::string LowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// A bare name gives ".", so that stat and access look at the working directory. For "/a.png" the
// part before the slash is empty, so the root is named outright.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsTiffFormat(int format) { return format == IFF_TIFF_G4 || format == IFF_TIFF_ZIP; }

// The file format for one page: 1-bit TIFF pages are G4, others deflated.
int PageFormat(int format, Pix* page) {
  // Chosen for each page, so one TIFF may hold both kinds: G4 codes 1-bit pixels only. The
  // caller's IFF_TIFF_G4 therefore means just "TIFF" until a page is known.
  if (IsTiffFormat(format)) return pixGetDepth(page) == 1 ? IFF_TIFF_G4 : IFF_TIFF_ZIP;
  return format;
}

// JPEG holds 8-bit gray and 24-bit colour only: a palette becomes its
// colours, other depths 8 bits, and a transparent page is laid over white.
PixPtr ForJpeg(Pix* page) {
  // pixClone adds a reference instead of copying pixels, so out can be released without taking the
  // caller's page away.
  PixPtr out(pixGetColormap(page) != nullptr ? pixRemoveColormap(page, REMOVE_CMAP_BASED_ON_SRC)
                                             : pixClone(page));
  // Four samples a pixel means an alpha channel. Each step tests out first, because a failed step
  // before it leaves out empty; Add turns an empty result into its write error.
  if (out && pixGetDepth(out.get()) == 32 && pixGetSpp(out.get()) == 4)
    out.reset(pixAlphaBlendUniform(out.get(), 0xffffff00));
  if (out && pixGetDepth(out.get()) != 8 && pixGetDepth(out.get()) != 32)
    out.reset(pixConvertTo8(out.get(), 0));
  return out;
}

// The contents were written through a path, which leaves no descriptor to flush, so the file is
// opened again. fsync acts on the file and not only on writes made through this descriptor.
void SyncFile(const char* path) {
  const int fd = open(path, O_RDONLY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Device and inode together identify a file, so an input is recognised through a symbolic link, a
// hard link or another spelling of its path, which comparing the strings would miss.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string ExistsSentence(const std::string& path) {
  return path + " exists; use --force to replace it.";
}

// The path once CheckOutput allows it, so that no temporary file is made first.
const std::string& Checked(const std::string& path, size_t pages,
                           const OutputPermission& permission) {
  CheckOutput(path, pages, permission);
  return path;
}

}  // namespace

int OutputFormatFor(const std::string& path) {
  const std::string ext = LowerExtension(path);
  if (ext == "png") return IFF_PNG;
  if (ext == "tif" || ext == "tiff") return IFF_TIFF_G4;
  // The names share one Leptonica format; the depth of the page, not the extension, decides which
  // kind of PNM is written.
  if (ext == "pbm" || ext == "pgm" || ext == "ppm" || ext == "pnm") return IFF_PNM;
  if (ext == "jpg" || ext == "jpeg") return IFF_JFIF_JPEG;
  if (ext == "pdf")
    throw InputError("A PDF is written only by fix, from a PDF input, not to " + path + ".");
  throw InputError("Cannot tell the output format of " + path +
                   "; end its name in .png, .tif, .pbm, .pgm, .ppm or .jpg.");
}

void CheckOutputPlace(const std::string& path, const OutputPermission& permission) {
  const std::string folder = FolderOf(path);
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw InputError("Cannot write " + path + ": there is no folder " + folder + ".");
  if (access(folder.c_str(), W_OK) != 0)
    throw InputError("Cannot write " + path + ": the folder " + folder + " is not writable.");
  // Nothing can be found at path, so there is nothing to replace and neither the inputs nor force
  // matter.
  if (stat(path.c_str(), &info) != 0) return;
  // Inputs are compared before force is looked at, so force cannot allow writing over one. An
  // input that cannot be found matches nothing.
  for (const std::string& input : permission.inputs) {
    struct stat inputInfo {};
    if (stat(input.c_str(), &inputInfo) == 0 && SameFile(info, inputInfo))
      throw InputError(path + " is an input of this run; pgorient never writes over an input.");
  }
  if (!permission.force) throw InputError(ExistsSentence(path));
}

void CheckOutput(const std::string& path, size_t pages, const OutputPermission& permission) {
  const int format = OutputFormatFor(path);
  if (pages > 1 && !IsTiffFormat(format))
    throw InputError("The input has " + std::to_string(pages) +
                     " pages; only a TIFF output (.tif) holds them all.");
  CheckOutputPlace(path, permission);
}

OutputFile::OutputFile(const std::string& path, const OutputPermission& permission)
    : path_(path), permission_(permission) {
  // A refused path throws here, before a temporary file exists. The temporary lies beside path
  // because neither rename nor link works across file systems.
  CheckOutputPlace(path, permission);
  temporary_ = std::make_unique<TemporaryFile>(path);
}

void OutputFile::Commit() {
  const char* temporary = temporary_->path();
  // The contents must reach the disk before the final name does; otherwise a crash just after the
  // rename could leave that name on an incomplete file.
  SyncFile(temporary);
  // What was checked before the work may have changed during it.
  CheckOutputPlace(path_, permission_);
  if (permission_.force) {
    if (rename(temporary, path_.c_str()) != 0)
      throw std::runtime_error("Cannot write " + path_ + ": " + std::strerror(errno) + ".");
    // The rename has already used up the temporary name. Release follows success only, so a failed
    // rename still leaves the temporary file to be removed.
    temporary_->Release();
    return;
  }
  // link() fails instead of replacing a file that appeared meanwhile; the
  // temporary name then goes.
  if (link(temporary, path_.c_str()) == 0) {
    // The file has two names after link, and this removes the temporary one. temporary_ is empty
    // from here on, so Commit is to be called once and temporaryPath() not after it.
    temporary_.reset();
    return;
  }
  // The path was free at the check above but taken by the time of the link, so the user gets the
  // same sentence as for a file that was there from the start.
  if (errno == EEXIST) throw InputError(ExistsSentence(path_));
  if (errno != EPERM && errno != EOPNOTSUPP)
    throw std::runtime_error("Cannot write " + path_ + ": " + std::strerror(errno) + ".");
  // A file system without hard links.
  if (rename(temporary, path_.c_str()) != 0)
    throw std::runtime_error("Cannot write " + path_ + ": " + std::strerror(errno) + ".");
  temporary_->Release();
}

// Members are initialised in the order of their declaration, so file_ comes last. Checked runs
// while its argument is worked out, before the OutputFile constructor creates the temporary file.
PageFileWriter::PageFileWriter(const std::string& path, size_t pages,
                               const OutputPermission& permission)
    : format_(OutputFormatFor(path)),
      pages_(pages),
      file_(Checked(path, pages, permission), permission) {}

void PageFileWriter::Add(Pix* page) {
  if (added_ == pages_) throw std::logic_error("More pages than the writer was made for.");
  const char* temporary = file_.temporaryPath();
  QuietStderr quiet;
  l_int32 failed = 1;
  if (IsTiffFormat(format_)) {
    // "w" starts the file with the first page and "a" appends each later one. added_ therefore has
    // to count the pages already written.
    failed = pixWriteTiff(temporary, page, PageFormat(format_, page), added_ == 0 ? "w" : "a");
  } else if (format_ == IFF_JFIF_JPEG) {
    PixPtr jpeg = ForJpeg(page);
    failed = jpeg ? pixWrite(temporary, jpeg.get(), format_) : 1;
  } else {
    // Each such call writes the whole file anew, which is enough because CheckOutput lets more
    // than one page through for TIFF alone.
    failed = pixWrite(temporary, page, format_);
  }
  if (failed != 0) throw std::runtime_error("Cannot write " + file_.path() + ".");
  ++added_;
}

void PageFileWriter::Commit() {
  // Fewer pages than announced are accepted, but none at all would put an empty temporary file in
  // place.
  if (added_ == 0) throw std::runtime_error("There is no page to write to " + file_.path() + ".");
  file_.Commit();
}

}  // namespace pgorient_tools
