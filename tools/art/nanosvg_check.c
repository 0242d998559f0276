/* Loads each SVG through SDL2_image (its bundled nanosvg, the rasteriser the game uses), writes
   OUTDIR/<name>.png to look at, and fails on a file that does not load or draws (almost) nothing.
     gcc -O1 -o /tmp/nanosvg_check tools/art/nanosvg_check.c $(pkg-config --cflags --libs SDL2_image)
     /tmp/nanosvg_check OUTDIR FILE.svg... */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s OUTDIR FILE.svg...\n", argv[0]);
    return 2;
  }
  SDL_Init(0);
  IMG_Init(IMG_INIT_PNG);
  int bad = 0;
  for (int i = 2; i < argc; ++i) {
    SDL_Surface* loaded = IMG_Load(argv[i]);
    if (!loaded) {
      printf("FAIL %s %s\n", argv[i], IMG_GetError());
      bad++;
      continue;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    long opaque = 0;
    const Uint8* pixels = rgba->pixels;
    for (int y = 0; y < rgba->h; ++y)
      for (int x = 0; x < rgba->w; ++x)
        if (pixels[y * rgba->pitch + x * 4 + 3] > 16) opaque++;
    const char* base = strrchr(argv[i], '/');
    base = base ? base + 1 : argv[i];
    char out[1024];
    snprintf(out, sizeof out, "%s/%.*s.png", argv[1], (int)(strlen(base) - 4), base);
    IMG_SavePNG(rgba, out);
    // A sprite that keeps under 1% of its pixels drew nothing it meant to: a shape nanosvg skipped.
    if ((double)opaque / (rgba->w * rgba->h) < 0.01) {
      printf("EMPTY %s\n", argv[i]);
      bad++;
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
  }
  printf("checked %d, bad %d\n", argc - 2, bad);
  return bad ? 1 : 0;
}
