// Feeds arbitrary bytes to the compound-file reader. Whatever it accepts
// must survive a round trip: written out again, it must read back as the
// same tree.

#include <cstdlib>
#include <span>

#include "platform/com/storage/CompoundFileReader.h"
#include "platform/com/storage/CompoundFileWriter.h"

namespace {

bool sameTree(const lyra::StorageElement& a, const lyra::StorageElement& b) {
    if (a.name != b.name || a.type != b.type || a.data != b.data || a.children.size() != b.children.size())
        return false;
    const auto x = a.sortedChildren();
    const auto y = b.sortedChildren();
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!sameTree(*x[i], *y[i]))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lyra::StorageElement root;
    if (FAILED(lyra::cfb::readCompoundFile(std::as_bytes(std::span(data, size)), root)))
        return 0;
    const std::vector<std::byte> written = lyra::cfb::writeCompoundFile(root);
    lyra::StorageElement again;
    if (FAILED(lyra::cfb::readCompoundFile(written, again)) || !sameTree(root, again))
        std::abort();
    return 0;
}
