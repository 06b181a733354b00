#!/bin/sh
# Starts fifty background processes, then answers right.
i=0
while [ "$i" -lt 50 ]; do
    sleep 1000 &
    i=$((i + 1))
done
printf 'Nhap so: '
read -r number
printf 'So %s' "$number"
