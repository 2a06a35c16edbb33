// A scratch folder of a test's own: a fresh name under the test temp dir (mkdtemp, so that
// two runs at once on one machine never share one), removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fd::test {

class TempFolder {
  public:
    // `tag` goes into the name, to tell whose folder it is.
    explicit TempFolder(const std::string& tag = "fd") {
        std::string pattern =
            (std::filesystem::path(::testing::TempDir()) / (tag + "_XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed: " << pattern;
        path_ = pattern;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Tests may leave read-only folders behind; open them so that they can be removed.
        for (fs::recursive_directory_iterator it(path_, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0755);
        }
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace fd::test
