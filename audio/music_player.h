// The music player: the 14 tracks written out as files through the platform's
// track store, opened one per frame under numbered aliases, polled to loop, and
// stopped, closed and deleted at the end.
#pragma once

#include <string>

#include "audio/track_names.h"
#include "base/world.h"

// Holds the tracks' folder for this run. False when it cannot be trusted
// (then no track is written into it).
bool ExtractMusicProc(World& world);

// Writes track n into the held folder, keeping a file already there; the
// write goes on in the background until the track is found usable.
void ExtractTrackProc(World& world, int track);

// Deletes the extracted tracks and their folder, unless another copy of the
// game still holds them; every error is ignored.
void DeleteMusicProc(World& world);

// One step of the loading: hold the folder and begin writing the tracks, open
// the sound kit, then open track n once its file is written;
// the sound bank's buffers are created a share per step alongside. Runs only
// while sound is on; the caller draws the loading band over the frame first.
void LoadMusicStepProc(World& world);

void OpenTrackProc(World& world, const std::string& path);
void StopTrackProc(World& world);
void CloseTrackProc(World& world);
// Polls the current track and plays it from the start when it has stopped.
void KeepTrackPlayingProc(World& world);
// Makes alias current, stopping the one playing so far.
void SelectTrackProc(World& world, Long alias);
// Keeps the current track playing, or stops it while the hero dies or is swallowed.
void UpdateMusicProc(World& world);
// Closes every track that was opened (trackPaths holds the file name of each, "" for none).
void CloseAllTracksProc(World& world);

// The music decision of each frame, once every track is open: the wanted
// track is selected and polled (every frame when it loops, once when not).
void MusicStepProc(World& world);
