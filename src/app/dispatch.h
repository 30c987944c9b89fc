// Key dispatch on the main screen: the key table, the entry-field editing keys, the
// command keys, band changes and the listing of a call's QSOs.
#pragma once

#include "app/logger.h"

namespace talven {

// Fills KeyTable with what each key that goes through it does.
void InitKeyTable(Logger& lg);
// Calls the handler of a key table value.
void RunKeyAction(Logger& lg, KeyAction action);
// Waits for one key, ticking the clock and serving the station meanwhile, and acts on it;
// a band that follows the radio returns before a key.
void DispatchKey(Logger& lg);

// Handlers of KeyTable; each acts on LastKey.
void BackspaceKey(Logger& lg);
void SwitchField(Logger& lg);
void CallCharKey(Logger& lg);
void DigitKey(Logger& lg);

enum BandDirection : int { KeepBand = 0, BandDown = 1, BandUp = 2 };
// Moves to the next band up or down (or keeps it), shows it, and ends the entry cycle.
void ChangeBand(Logger& lg, int direction);
// Lists every QSO in memory with the typed call, in the side panel.
void ListCallQsos(Logger& lg);

}  // namespace talven
