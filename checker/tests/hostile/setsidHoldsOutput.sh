#!/bin/sh
# Leaves a process behind in a session of its own (setsid), holding standard output open, then
# answers right.
setsid sleep 1000 &
printf 'Nhap so: '
read -r number
printf 'So %s' "$number"
