#!/bin/sh
# Prints the EGM96 geoid heights (whole metres, rounded) at the 10-degree nodes, one line per
# longitude 0..350 east, latitudes +90 down to -90: the source of the nodes of the geoid-height
# table in texture/geoid.cpp that are not among its four given columns (0, 90, 180 and 270
# degrees east) and its two constant rows (the poles).
#
# Needs GDAL (gdallocationinfo) and Debian's proj-data, which ships the EGM96 grid on 15-minute
# nodes (egm96_15.gtx; its pixel centres lie on the nodes, so no value is interpolated).
set -eu
grid="${1:-/usr/share/proj/egm96_15.gtx}"
lon=0
while [ "$lon" -le 350 ]; do
  # The grid runs from -180 to 179.75 degrees east.
  l=$lon
  if [ "$l" -ge 180 ]; then l=$((l - 360)); fi
  line=""
  lat=90
  while [ "$lat" -ge -90 ]; do
    v=$(gdallocationinfo -valonly -wgs84 "$grid" "$l" "$lat")
    r=$(printf '%s\n' "$v" | awk '{ printf "%d", ($1 < 0) ? $1 - 0.5 : $1 + 0.5 }')
    line="$line${line:+, }$r"
    lat=$((lat - 10))
  done
  printf '%3d: %s\n' "$lon" "$line"
  lon=$((lon + 10))
done
