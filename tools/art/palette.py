"""The colours every sprite shares: warm honey tones, a dark brown outline and one hue per reward."""

OUTLINE = "#5a2b0b"
WHITE = "#ffffff"
CREAM = "#fff5dc"
SHADOW = "#3a1a05"

HONEY = ("#ffe27a", "#ffc21a", "#d98a06")      # light, base, dark
ORANGE = ("#ffc07a", "#ff8c1a", "#c95a00")
RED = ("#ff8a7a", "#ee3f33", "#a81c18")
GREEN = ("#a6f07a", "#4cc23a", "#25801e")
BLUE = ("#9ad8ff", "#3a9ef0", "#1c5fb0")
PURPLE = ("#d7a8ff", "#9a55e6", "#5e2aa6")
PINK = ("#ffb8d8", "#ff6fae", "#c23a7a")
GREY = ("#e6e1d8", "#b3aa9c", "#7d7466")
BROWN = ("#c98a4a", "#9a5a24", "#5e3410")
TEAL = ("#8ff0e0", "#25c4b0", "#13857a")
SILVER = ("#ffffff", "#d5dbe2", "#8d97a3")
