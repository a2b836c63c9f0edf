#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "res/AbstractSource.h"
#include "res/Package.h"

namespace res {

// Serves the entries of one package, plus "$packageHash", the package file's digest.
// Names are looked up exactly as given; callers pass normalised names.
class PackageSource : public AbstractSource {
public:
    static const std::string PACKAGE_HASH;

    PackageSource();
    explicit PackageSource(std::unique_ptr<Package> package);
    ~PackageSource() override;

    // Opens a package file for a source. One that does not open comes back closed, and the
    // warning "Package '<path>' cannot be opened: <reason>" is logged. One that ends before
    // its records do comes back open, with the warning
    // "Package '<path>' is cut short: <n> of its entries run past its end".
    static std::unique_ptr<Package> openPackage(const std::string& path);

    // Replaces the package and announces that the whole source may have changed.
    void setPackage(std::unique_ptr<Package> package);
    Package* getPackage() const { return package.get(); }

    bool loadResource(const std::string& name, std::vector<char>& data) override;
    bool resourceExists(const std::string& name) const override;
    std::vector<std::string> getResourceList(std::string path, fs::ListFlags flags) const override;

private:
    bool checkPackage() const;
    bool loadEntry(const std::string& name, std::vector<char>& data);
    void buildLists() const;

    mutable Logger log{"PackageSource"};
    std::unique_ptr<Package> package;
    mutable std::vector<std::string> fileList;
    mutable std::vector<std::string> folderList;
};

}  // namespace res
