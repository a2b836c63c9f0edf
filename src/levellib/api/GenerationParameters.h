// The parameter record of a request: defaults, the library's owned copy, and applying it to the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "levellib/api/OssarLevel.h"
#include "levellib/game/RunState.h"

namespace ossar {

constexpr int16_t kEmptyEnemy = -32768;
constexpr uint8_t kEmptyShrine = 0xFF;

void MakeDefaultParameters(OssarLevel_GenerationParameters& record);

// A copy of a request that points only into itself; never moved once built.
class GenerationParametersWrapper {
public:
    // The copy, or null with `refusal` set when the record cannot be copied (a NULL seed text,
    // a NULL pair array with a positive count, a NULL item name).
    static std::shared_ptr<GenerationParametersWrapper> Copy(const OssarLevel_GenerationParameters& record,
                                                             std::string& refusal);

    GenerationParametersWrapper(const GenerationParametersWrapper&) = delete;
    GenerationParametersWrapper& operator=(const GenerationParametersWrapper&) = delete;

    std::string seed;
    std::vector<ItemCountPair> pairs;
    std::vector<std::string> names;
    OssarLevel_GenerationParameters params{};

private:
    GenerationParametersWrapper() = default;
};

// Writes the run-state variables from the record (zone, floor and seed text are the run start's).
void ApplyGenerationParameters(const OssarLevel_GenerationParameters& params, RunState& run);

}  // namespace ossar
