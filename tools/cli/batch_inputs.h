// The inputs of a batch run: files, folders (with -r), and list files
// (@list.txt, one path a line), and the shard of them this run takes.
#ifndef PGORIENT_TOOLS_BATCH_INPUTS_H
#define PGORIENT_TOOLS_BATCH_INPUTS_H

#include <string>
#include <vector>

namespace pgorient_tools {

struct Shard {
  int index = 1;  // 1 to count
  int count = 1;
};

// "I/N" with 1 <= I <= N. Throws InputError (page_source.h) otherwise.
Shard ParseShard(const std::string& text);

// Every input path in the order given; a folder (only with recursive)
// gives the image files beneath it in sorted order, a list file @path its
// lines (blank lines and lines starting with # left out). A missing path is
// kept, for its reader to report. Throws InputError for a folder without
// recursive or an unreadable list.
std::vector<std::string> ExpandInputs(const std::vector<std::string>& arguments, bool recursive);

// The shard's part of inputs: the inputs sorted, duplicates dropped, and
// cut into count contiguous parts of nearly equal size; part index.
std::vector<std::string> TakeShard(std::vector<std::string> inputs, const Shard& shard);

// True for the file names the tool reads in a folder, by extension.
bool IsImageName(const std::string& name);

}  // namespace pgorient_tools

#endif  // PGORIENT_TOOLS_BATCH_INPUTS_H
