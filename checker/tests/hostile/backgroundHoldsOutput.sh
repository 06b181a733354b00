#!/bin/sh
# Leaves a background process behind that holds standard output open, then answers right.
sleep 1000 &
printf 'Nhap so: '
read -r number
printf 'So %s' "$number"
