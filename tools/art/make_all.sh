#!/usr/bin/env bash
# Regenerates every built-in picture and the templates the picture scripts write. Order
# matters: the fish script writes the game scene template, the later scripts add their
# panels and managers to it.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/python3 make_fish_art.py
/usr/bin/python3 make_shooting_art.py
/usr/bin/python3 make_effect_art.py
/usr/bin/python3 make_input_art.py
/usr/bin/python3 make_panel_art.py
/usr/bin/python3 make_hall_art.py
/usr/bin/python3 make_common_art.py
(cd ../../assets/Scenes && /usr/bin/python3 make_scenes.py)
/usr/bin/python3 make_shop_art.py
/usr/bin/python3 make_game_effects_art.py
/usr/bin/python3 make_broadcast_bar.py
