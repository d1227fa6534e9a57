# The pulse of the chain glow round a lit pad: the ring breathes out and back over the frames.
# Columns: ring inset, halo width, halo opacity, core opacity, blur.
set(VELTRINO_BUTTON_GLOW_FRAMES
  "22,14,0.95,1.00,5"
  "21,16,0.90,0.95,6"
  "20,18,0.85,0.90,6"
  "19,20,0.80,0.82,7"
  "18,22,0.72,0.75,7"
  "17,24,0.65,0.68,8"
  "17,24,0.65,0.68,8"
  "18,22,0.72,0.75,7"
  "19,20,0.80,0.82,7"
  "20,18,0.85,0.90,6"
  "21,16,0.90,0.95,6"
  "22,14,0.95,1.00,5")
