#pragma once
// A project's own trash folder. A file that the project stops naming is
// renamed in here first and removed only once the description that no
// longer names it has been saved, so a crash or a failed save never leaves a
// description naming a file that is gone. A trash found at load (left by a
// crash) is settled against the description that was read: what it still
// names goes back, the rest is removed.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cvx {

class ProjectTrash {
public:
    // Held by whoever may still bring files back from a project's trash (an
    // open edit history): a load meanwhile, in this process or another,
    // leaves that trash as it is. Released when destroyed, also when the
    // process dies.
    class Hold {
    public:
        // Not held when the project has no directory yet.
        explicit Hold(const std::filesystem::path& projectDir);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        bool held() const { return m_fd >= 0; }

    private:
        int m_fd = -1;
    };

    static constexpr const char* kFolderName = ".trash";

    explicit ProjectTrash(std::filesystem::path projectDir);

    std::filesystem::path folder() const { return m_projectDir / kFolderName; }

    // Moves the project's file `name` into the trash (one rename). True when
    // it was moved; false when there was no such file or it could not be
    // moved (then it stays where it was).
    bool Put(const std::string& name) const;
    // Moves a trashed file back into the project, unless the project has
    // one of that name again. True when it is back.
    bool Restore(const std::string& name) const;
    // Deletes the trashed file `name` for good; true when it was there.
    bool Remove(const std::string& name) const;
    // The names in the trash, in no order.
    std::vector<std::string> Names() const;
    bool IsEmpty() const { return Names().empty(); }
    // Removes the trash and everything in it; false (logged) when something
    // could not be removed.
    bool Empty() const;
    // After a crash: files `stillNamed` accepts go back, then the trash is
    // emptied; nothing happens while a Hold is on it.
    void Settle(const std::function<bool(const std::string&)>& stillNamed) const;

private:
    std::filesystem::path m_projectDir;
};

}  // namespace cvx
