/*
 * Clicks and direct script calls share PlayClickSound, which reads `sound` at that moment, so a
 * changed name applies from the next click.
 */
#include "boot/Tools/ClickAudioHelper.h"

#include "ui/Base/VeskUIAgent.h"

void ClickAudioHelper::OnPointerClick(engine::PointerEventData&) { PlayClickSound(); }

void ClickAudioHelper::PlayClickSound() { VeskUIAgent::PlaySound(sound); }
