// Fuzz target: an own call of any bytes never makes a file name that leaves the folder or
// carries a control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/formats.h"
#include "model/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    // The own call is held in nine characters, whatever was read or typed.
    Text<9> ownCall(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string base = MakeLogBaseName(ownCall);
    for (const std::string& name :
         {LogFileName(base), BackupFileName(base), SummaryFileName(base), CabrilloFileName(base)}) {
        for (std::size_t i = 0; i < name.size(); ++i) {
            auto byte = static_cast<unsigned char>(name[i]);
            if (name[i] == '/' || byte < 0x20 || byte == 0x7F) std::abort();
            // No C1 control in UTF-8, which a terminal listing the folder would act on.
            if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F &&
                static_cast<unsigned char>(name[i + 1]) >= 0x80)
                std::abort();
        }
        // A name of a plain file of the folder: never "." or "..".
        if (name == "." || name == "..") std::abort();
    }
    return 0;
}
