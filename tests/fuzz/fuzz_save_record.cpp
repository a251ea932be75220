// The save-record decoder: any text becomes a complete record, and the repaired record, written and read
// again, reads back the same without further repairs.
#include "FuzzSupport.h"
#include "app/tables/UserRecordJson.h"
#include "app/tables/UserRecordRepair.h"
#include "app/tables/UserRecordStore.h"
#include "engine/JsonRead.h"

#include <cstdint>
#include <string>
#include <vector>

// A JSON object is merged into a template record, repaired and encoded, and that encoding then
// takes the same path into a fresh template. The second pass must report no repairs and encode to
// equal JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const nlohmann::json saved =
        engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (saved.is_discarded() || !saved.is_object()) return 0;
    // Read once and used for both repairs, so that a passing moment cannot make the two passes
    // differ.
    const engine::DateTime now = engine::services().clock->now();
    UserData record = dataUser::detail::makeTemplate();
    std::vector<std::string> repairs;
    mergeUserData(saved, record, repairs);
    repairUserData(record, now, repairs);
    const nlohmann::json once = encodeUserData(record);

    UserData again = dataUser::detail::makeTemplate();
    // Kept apart from the first list, which may hold repairs without breaking the property.
    std::vector<std::string> second;
    mergeUserData(engine::parseJson(once.dump()), again, second);
    repairUserData(again, now, second);
    if (!second.empty())
        fuzz::broken("a repaired record needs repairs again", second.front() + "\n" + once.dump());
    if (encodeUserData(again) != once) fuzz::broken("a repaired record reads back differently", once.dump());
    return 0;
}
