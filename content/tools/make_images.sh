#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the PNG pictures of content/images from two npm packages:
#   flag-icons 7.6.0 (MIT)         flags/4x3/<iso2>.svg   -> flag_<iso2>.png, 320x240
#   openmoji 17.0.0 (CC BY-SA 4.0) color/svg/<HEX>.svg    -> animal_/bird_/sea_/fruit_/veg_/cat_*.png, 256x256
# The PNGs are committed; the build never runs this. Needs npm, tar and rsvg-convert
# (librsvg2-bin). The packages are fetched into a temporary folder and never kept.
# Usage: content/tools/make_images.sh [output folder]   (default: content/images)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../images}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

FLAG_ICONS=flag-icons@7.6.0
OPENMOJI=openmoji@17.0.0

(cd "$work" && npm pack --silent "$FLAG_ICONS" "$OPENMOJI" >/dev/null)
mkdir -p "$work/flags" "$work/openmoji"
tar xzf "$work"/flag-icons-7.6.0.tgz -C "$work/flags"
tar xzf "$work"/openmoji-17.0.0.tgz -C "$work/openmoji"
flagdir="$work/flags/package/flags/4x3"
emojidir="$work/openmoji/package/color/svg"

# Country flags by ISO 3166-1 alpha-2 code (the flag-icons file name): the 193 member states
# of the United Nations.
flags=(
  # Europe
  ru ua by pl de fr it es pt gb ie nl be lu at ch se no fi dk is ee lv lt cz sk
  hu ro bg rs hr si gr cy mt al md mk ba me mc ad li sm
  # Asia
  jp cn kr in pk bd id th vn la kh my sg ph mn kz uz kg tj tm ir iq sa ae tr jo
  lb np lk bt mm ge am az qa kw af bh bn kp il mv om sy tl ye
  # Americas
  us ca mx br ar cl co ve pe ec bo py uy cu jm pa cr gt hn sv ni do
  ag bs bb bz dm gd gy ht kn lc vc sr tt
  # Africa
  eg za ng ke et gh ma dz tn sn ml gn ci cm tz ug rw so ne td bw mg
  ao bj bf bi cv cf km cg cd dj gq er sz ga gm gw ls lr ly mw mr mu mz na st sc
  sl ss sd tg zm zw
  # Oceania
  au nz fj pw ki mh fm nr pg ws sb to tv vu
)

# Image key -> OpenMoji code point file (hex sequence as OpenMoji names it).
emoji=(
  # mammals (and a few other animals used as wrong answers)
  animal_monkey=1F412 animal_gorilla=1F98D animal_orangutan=1F9A7 animal_dog=1F415
  animal_poodle=1F429 animal_wolf=1F43A animal_fox=1F98A animal_raccoon=1F99D
  animal_cat=1F408 animal_lion=1F981 animal_tiger=1F405 animal_leopard=1F406
  animal_horse=1F40E animal_moose=1FACE animal_donkey=1FACF animal_zebra=1F993
  animal_deer=1F98C animal_bison=1F9AC animal_cow=1F404 animal_ox=1F402
  animal_buffalo=1F403 animal_pig=1F416 animal_boar=1F417 animal_ram=1F40F
  animal_sheep=1F411 animal_goat=1F410 animal_camel=1F42A animal_bactrian=1F42B
  animal_llama=1F999 animal_giraffe=1F992 animal_elephant=1F418 animal_mammoth=1F9A3
  animal_rhino=1F98F animal_hippo=1F99B animal_mouse=1F401 animal_rat=1F400
  animal_hamster=1F439 animal_rabbit=1F407 animal_beaver=1F9AB
  animal_hedgehog=1F994 animal_bat=1F987 animal_bear=1F43B
  animal_polar_bear=1F43B-200D-2744-FE0F animal_koala=1F428 animal_panda=1F43C
  animal_sloth=1F9A5 animal_otter=1F9A6 animal_skunk=1F9A8 animal_kangaroo=1F998
  animal_badger=1F9A1 animal_unicorn=1F984 animal_trex=1F996
  animal_frog=1F438 animal_crocodile=1F40A animal_turtle=1F422 animal_lizard=1F98E
  animal_snake=1F40D
  # birds
  bird_turkey=1F983 bird_hen=1F414 bird_rooster=1F413 bird_chick=1F424
  bird_penguin=1F427 bird_dove=1F54A bird_eagle=1F985 bird_duck=1F986 bird_swan=1F9A2
  bird_owl=1F989 bird_dodo=1F9A4 bird_flamingo=1F9A9 bird_peacock=1F99A
  bird_parrot=1F99C bird_crow=1F426-200D-2B1B bird_goose=1FABF
  bird_pigeon=E009 bird_macaw=E010 bird_hatching_chick=1F423
  bird_phoenix=1F426-200D-1F525 bird_feather=1FAB6 bird_nest=1FABA bird_egg=1F95A
  bird_wing=1FABD
  # sea life
  sea_whale=1F40B sea_dolphin=1F42C sea_orca=1FACD sea_seal=1F9AD sea_fish=1F41F
  sea_tropical_fish=1F420 sea_blowfish=1F421 sea_shark=1F988 sea_octopus=1F419
  sea_shell=1F41A sea_coral=1FAB8 sea_jellyfish=1FABC sea_crab=1F980
  sea_lobster=1F99E sea_shrimp=1F990 sea_squid=1F991 sea_oyster=1F9AA
  sea_narwhal=E006 sea_beluga=E007 sea_goldfish=E000
  # fruits and berries
  fruit_grapes=1F347 fruit_melon=1F348 fruit_watermelon=1F349 fruit_tangerine=1F34A
  fruit_lemon=1F34B fruit_lime=1F34B-200D-1F7E9 fruit_banana=1F34C
  fruit_pineapple=1F34D fruit_mango=1F96D fruit_apple=1F34E fruit_green_apple=1F34F
  fruit_pear=1F350 fruit_peach=1F351 fruit_cherry=1F352 fruit_strawberry=1F353
  fruit_blueberry=1FAD0 fruit_kiwi=1F95D fruit_coconut=1F965 fruit_olive=1FAD2
  fruit_pomegranate=E0C4 fruit_orange=E0C0 fruit_avocado=1F951 fruit_chestnut=1F330
  # vegetables and greens
  veg_eggplant=1F346 veg_potato=1F954 veg_carrot=1F955 veg_corn=1F33D
  veg_chili=1F336 veg_bell_pepper=1FAD1 veg_cucumber=1F952
  veg_broccoli=1F966 veg_garlic=1F9C4 veg_onion=1F9C5 veg_peanuts=1F95C
  veg_beans=1FAD8 veg_ginger=1FADA veg_peas=1FADB
  veg_champignon=E0C9 veg_tomato=1F345 veg_fly_agaric=1F344 veg_radish=1FADC
  veg_sweet_potato=1F360 veg_pumpkin=1F383 veg_lettuce=1F96C veg_wheat=1F33E
  # category pictures
  cat_geo=1F30D cat_capitals=1F3DB cat_flags=1F6A9 cat_geo_nature=1F3D4
  cat_animals=1F43E cat_mammals=1F43B cat_birds=1F426 cat_sea_life=1F420
  cat_food=1F37D cat_fruits=1F34E cat_vegetables=1F955 cat_dishes=1F372
  cat_history=1F4DC cat_history_ru=1F3F0 cat_history_world=1F3FA
  cat_science=1F52C cat_physics=269B cat_chemistry=1F9EA cat_space=1F680
  cat_literature=1F4DA cat_art=1F3A8 cat_cinema=1F3AC cat_sport=26BD
  cat_words=1F4D6 cat_math=1F9EE cat_tech=2699 cat_body=1FAC0
)

for c in "${flags[@]}"; do
  rsvg-convert -w 320 -h 240 "$flagdir/$c.svg" -o "$out/flag_$c.png"
done
for pair in "${emoji[@]}"; do
  key="${pair%%=*}"
  rsvg-convert -w 256 -h 256 "$emojidir/${pair#*=}.svg" -o "$out/$key.png"
done

echo "make_images: ${#flags[@]} flags, ${#emoji[@]} emoji pictures in $out"
