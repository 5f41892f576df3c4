// Version tag of the instrument simulator.
extern "C" const char* tessivar_sim_version() { return "0"; }
