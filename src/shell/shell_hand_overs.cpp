// The process-wide hand-over hooks.
#include "shell/shell_hand_overs.h"

ShellHandOvers& ShellHandOvers::Current() {
    static ShellHandOvers hooks;
    return hooks;
}
