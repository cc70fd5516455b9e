"""Synthesised sound: note lists played on a sound font, tones and noise, and levelling."""
