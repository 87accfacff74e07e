// The shell's simulator hook.
#include "simulator/simulator_hand_over.h"

#include "shell/shell_hand_overs.h"
#include "shell/simulator_hand_over.h"
#include "simulator/zorvik_simulator.h"

namespace {

// Forwards the shell's calls to the live simulator, which it looks up anew each time, so it holds
// no pointer that could outlive a scene or the simulator.
class SimulatorForwarder : public SimulatorHandOver {
public:
    void SetVideoSimulations(const std::vector<ZorvikLanguage>& languages) override {
        std::vector<SimulationInfo> jobs;
        for (ZorvikLanguage language : languages) jobs.emplace_back(SimulationInfo::JobType::Videos, "", language);
        if (ZorvikSimulator* simulator = ZorvikSimulator::Instance()) simulator->SetSimulations(std::move(jobs));
    }
    bool IsAvailable() const override { return ZorvikSimulator::IsAvailable(); }
    void OnSceneLoaded(InterfaceScene& sceneInterface) override {
        if (ZorvikSimulator* simulator = ZorvikSimulator::Instance()) simulator->OnSceneLoaded(sceneInterface);
    }
};

}  // namespace

void InstallSimulatorHandOver() {
    static SimulatorForwarder handOver;
    // The hook is evaluated at each call and gives nullptr while no simulator lives; the static
    // forwarder keeps the returned pointer valid.
    ShellHandOvers::Current().simulator = []() -> SimulatorHandOver* {
        return ZorvikSimulator::Instance() != nullptr ? &handOver : nullptr;
    };
}
