// The uninstaller's path checks and folder placeholders on arbitrary paths.
#include <cstdint>

#include "tests/fuzz/host/WideInput.h"
#include "uninst/core/Placeholders.h"
#include "uninst/core/SafetyChecks.h"
#include "uninst/core/UninstPaths.h"

using namespace uninst;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::wstring> f = SplitFields(WideFromBytes(data, size), 8);
    // A missing field reads as empty text, so inputs with fewer than eight fields still fill every
    // fact.
    auto field = [&](size_t i) { return i < f.size() ? f[i] : std::wstring(); };

    tagStage2Facts facts;
    facts.argument = field(0);
    // The file flag is taken from the argument's length parity, so the input reaches both cases.
    facts.argumentIsFile = !facts.argument.empty() && facts.argument.size() % 2 == 0;
    facts.runningExePath = field(1);
    facts.installFolder = InstallPathFromArgument(facts.argument);
    // Fields from index 2 on, at most six, become protected folders.
    for (size_t i = 2; i < f.size(); ++i)
        facts.protectedFolders.push_back(f[i]);
    const Refusal refusal = CheckStage2(facts);
    // A refusal has a message exactly when it is not None.
    FUZZ_CHECK((refusal == Refusal::None) == RefusalMessage(refusal).empty());
    if (refusal == Refusal::None) {
        // Removal may go ahead only on a full path that is no root and guards nothing protected.
        FUZZ_CHECK(IsFullPath(facts.installFolder) && !IsDriveOrShareRoot(facts.installFolder));
        for (const auto& guarded : facts.protectedFolders)
            FUZZ_CHECK(!FolderContains(facts.installFolder, guarded));
    }

    FUZZ_CHECK(EndsWithSeparator(WithTrailingSeparator(field(2))));
    TemporaryCopyPath(field(3), field(0));
    Stage1Parameters(field(0));
    LastPathElement(field(0));
    RemoveLastPathElement(field(1));

    // The placeholder lookup answers with field 4 for odd indexes and field 6 for even ones.
    ExpandFolderPlaceholders(field(5), [&](int index) { return index % 2 ? field(4) : field(6); });
    ReplaceAll(field(6), field(7), field(4));
    return 0;
}
