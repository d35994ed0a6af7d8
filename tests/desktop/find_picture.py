#!/usr/bin/python3
"""Whether a screenshot shows a picture pixel for pixel: every opaque pixel of the picture at
one place of the screenshot, none blended.
    find_picture.py SCREENSHOT PICTURE...
Prints the first picture found with its place ("22x22+870+2"), or the fewest pixels that
differ at the best place of any, and then exits with 1."""
import subprocess
import sys


def pixels(path, channels):
    """The width, height and pixels of an image, through ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                          capture_output=True, text=True).stdout.split()
    raw = subprocess.run(["convert", path, "-depth", "8", f"{channels}:-"], check=True,
                         capture_output=True).stdout
    width, height = int(size[0]), int(size[1])
    step = len(channels)
    return width, height, [raw[i:i + step] for i in range(0, len(raw), step)]


def main():
    width, height, shot = pixels(sys.argv[1], "rgb")
    fewest = None
    for path in sys.argv[2:]:
        w, h, picture = pixels(path, "rgba")
        opaque = [(x, y, picture[y * w + x][:3]) for y in range(h) for x in range(w)
                  if picture[y * w + x][3] == 255]
        if not opaque:
            continue
        x0, y0, first = opaque[0]
        # The places where the first opaque pixel matches, each tried whole.
        for at in range(len(shot)):
            if shot[at] != first:
                continue
            left, top = at % width - x0, at // width - y0
            if left < 0 or top < 0 or left + w > width or top + h > height:
                continue
            differing = sum(shot[(top + y) * width + left + x] != rgb for x, y, rgb in opaque)
            if differing == 0:
                print(f"{w}x{h}+{left}+{top}")
                return
            if fewest is None or differing < fewest[0]:
                fewest = (differing, len(opaque), path)
    if fewest:
        print(f"at best {fewest[0]} of {fewest[1]} opaque pixels of {fewest[2]} differ")
    else:
        print("no opaque pixel of any picture is on the screen")
    sys.exit(1)


if __name__ == "__main__":
    main()
