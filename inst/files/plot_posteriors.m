## -*- texinfo -*-
## @deftypefn  {} {@var{picture} =} plot_posteriors (@var{post}, @var{names}, @var{file})
## @deftypefnx {} {@var{picture} =} plot_posteriors (@dots{}, "title", @var{text})
## Writes a heat map of edge posteriors to a PNG file, without a display.
##
## @var{post} is n x n with @code{post(i, j)} the posterior of the edge i -> j (values in
## [0, 1], the diagonal ignored).  Row i is the parent, column j the child; each cell is shaded
## from white (0) to dark blue (1), a colour key beside the map tells the shades, and for n up
## to 14 each cell holds its value to two decimals.
## @var{names} is a 1 x n cell of labels (or [] for "X1", "X2", ...).  @var{file} must end in
## @file{.png}; the picture is returned as @var{picture}.
##
## The figure is made invisible and drawn with the gnuplot graphics toolkit when it is
## available (it needs no display, so this works in @code{octave-cli}; Debian packages
## @code{gnuplot-nox} and @code{fonts-freefont-otf}), otherwise with the default toolkit.  The
## figure is closed afterwards and the current figure left as it was.  The names and the title
## are drawn as they are, whatever they hold (quotes, line breaks, backslashes, @code{\alpha}):
## gnuplot is handed them escaped, so no text of the caller's can act as a gnuplot command or
## as markup.  The picture is drawn into a scratch file and then replaces @var{file}, so that
## the caller's file name never reaches gnuplot's command text, and a failed write is an error
## that leaves an existing @var{file} as it was.
##
## @example
## post = [0 0.9 0.2; 0.1 0 0.7; 0 0.3 0];
## plot_posteriors (post, @{"a", "b", "c"@}, "posteriors.png");
## @end example
## @seealso{plot_dag, edge_posteriors}
## @end deftypefn
function picture = plot_posteriors (post, names, file, varargin)
  if (nargin < 3)
    print_usage ();
  endif
  if (! isnumeric (post) || ! isreal (post) || ! ismatrix (post) || rows (post) != columns (post)
      || isempty (post))
    dagk.fail ("plot_posteriors", "post", "POST must be a non-empty square real matrix");
  endif
  n = rows (post);
  names = dagk.node_names ("plot_posteriors", names, n);
  if (! ischar (file) || ! isrow (file))
    dagk.fail ("plot_posteriors", "file", "FILE must be a file name");
  endif
  [~, ~, ext] = fileparts (file);
  if (! strcmpi (ext, ".png"))
    dagk.fail ("plot_posteriors", "file", "FILE must end in .png, not '%s'", ext);
  endif
  opts = dagk.parse_options ("plot_posteriors",
                             struct ("title", "Edge posteriors: row = parent, column = child"),
                             varargin, 4);
  title = dagk.check_option ("plot_posteriors", "title", opts.title);
  post = double (post);
  post(1:n+1:end) = NaN;
  ## Beyond this many nodes the figures in the cells would be too small to read.
  maxLabelled = 14;

  if (isempty (available_graphics_toolkits ()))
    dagk.fail ("plot_posteriors", "no_toolkit",
               "Octave has no graphics toolkit here; install gnuplot (Debian package gnuplot-nox)");
  endif
  previous = get (0, "currentfigure");
  ## Octave advises against gnuplot for interactive work; for a file without a display it is the
  ## toolkit that works everywhere, and its cairo terminal needs no Ghostscript.
  quiet = warning ("off", "Octave:gnuplot-graphics");
  fig = figure ("visible", "off");
  closing = onCleanup (@() close_figure (fig, previous));
  device = "-dpng";
  useGnuplot = any (strcmp (available_graphics_toolkits (), "gnuplot"));
  if (useGnuplot)
    graphics_toolkit (fig, "gnuplot");
    device = "-dpngcairo";
    shown_as = @files.gnuplot_text;
    ## gnuplot started without a locale (LANG unset) cannot convert the degree sign of its
    ## default encoding and says so on every start: it gets a UTF-8 character type.
    locale = with_character_type ();
  else
    shown_as = @(s) s;
  endif
  warning (quiet);
  side = max (480, min (1600, 60 * n + 220));
  set (fig, "paperunits", "points", "paperposition", [0 0 side side]);
  ## Labels shrink as the nodes grow many, so that each fits its cell's height; the child labels
  ## stand upright so they never overlap.
  fontsize = min (9, 9 * 14 / n);
  ## gnuplot draws a font of size f about f / kPointsPerSide of the picture's side high (text of
  ## size 4 is about 17 pixels of a 1600-pixel picture); names of up to L characters take about
  ## 0.6 L such heights across. Room left of and above the map for the names, below it for the
  ## title and right of it for the colour key; the map takes the rest, a square.
  kPointsPerSide = 380;
  longest = max (cellfun ("numel", names));
  labelRoom = min (0.3, 0.6 * longest * fontsize / kPointsPerSide + 0.03);
  titleRoom = 0.07;
  keyRoom = 0.15;
  mapSide = min (1 - labelRoom - keyRoom, 1 - labelRoom - titleRoom - 0.02);
  ax = axes ("parent", fig, "position", [labelRoom, 1 - labelRoom - mapSide, mapSide, mapSide]);
  shown = post;
  shown(isnan (shown)) = 0;
  nColours = 64;
  imagesc (ax, min (max (shown, 0), 1));
  caxis (ax, [0 1]);
  set (fig, "colormap", [linspace(1, 0.03, nColours)', linspace(1, 0.19, nColours)', ...
                         linspace(1, 0.49, nColours)']);
  ## The names are text objects with no TeX, so that an underscore or a brace shows as it is
  ## (gnuplot reads tick labels as TeX whatever the axes say).
  set (ax, "xtick", [], "ytick", [], "fontsize", fontsize, "xaxislocation", "top");
  axis (ax, "image");
  for j = 1:n
    text (ax, j, 0.4, shown_as (names{j}), "interpreter", "none", "rotation", 90, ...
          "horizontalalignment", "left", "verticalalignment", "middle", "fontsize", fontsize);
    text (ax, 0.4, j, shown_as (names{j}), "interpreter", "none", "horizontalalignment", "right", ...
          "verticalalignment", "middle", "fontsize", fontsize);
  endfor
  text (ax, (n + 1) / 2, n + 0.5 + 0.04 * n, shown_as (title), "interpreter", "none", ...
        "horizontalalignment", "center", "verticalalignment", "top", "fontsize", fontsize + 1);
  ## The colour key: the shades of 0 to 1, beside the upper part of the map so that it leaves
  ## the title below the map room.
  key = colorbar (ax, "eastoutside");
  ## The key takes its room from the map: the map gets its square back, then the key its place.
  set (ax, "position", [labelRoom, 1 - labelRoom - mapSide, mapSide, mapSide]);
  set (key, "position", [labelRoom + mapSide + 0.03, 0.5, 0.025, 1 - labelRoom - 0.5], ...
       "ytick", 0:0.25:1, "fontsize", 11 * kPointsPerSide / side);
  if (n <= maxLabelled)
    ## Dark figures on light cells, white ones on dark cells.  Each figure is a text object,
    ## which costs Octave about 10 ms: beyond this the shading and the key alone tell.
    [i, j] = find (isfinite (post));
    v = post(sub2ind ([n n], i, j));
    labels = arrayfun (@(x) sprintf ("%.2f", x), v, "uniformoutput", false);
    for dark = [false true]
      pick = (v > 0.55) == dark;
      if (any (pick))
        text (ax, j(pick), i(pick), labels(pick), "horizontalalignment", "center", ...
              "fontsize", max (5, min (9, 70 / n)), "color", [1 1 1] * dark);
      endif
    endfor
  endif
  ## Diagonal cells are marked grey: a node is never its own parent.
  hold (ax, "on");
  for i = 1:n
    patch (ax, i + [-0.5 0.5 0.5 -0.5], i + [-0.5 -0.5 0.5 0.5], [0.8 0.8 0.8], ...
           "edgecolor", "none");
  endfor
  ## gnuplot is handed the output name inside its own command text, where a quote or other
  ## character of the caller's name could end the string and run a command: it writes to a
  ## scratch name of plain characters, and the bytes then replace the caller's file.
  scratch = [tempname() ".png"];
  if (isempty (regexp (scratch, '^[A-Za-z0-9/._-]+$', "once")))
    dagk.fail ("plot_posteriors", "scratch",
               "the scratch folder '%s' has characters gnuplot cannot be given", tempdir ());
  endif
  removing = onCleanup (@() files.remove_file (scratch));
  quiet = warning ("off", "print:nogs");
  print (fig, scratch, device, sprintf ("-S%d,%d", side, side));
  warning (quiet);
  [~, err] = stat (scratch);
  if (err != 0)
    dagk.fail ("plot_posteriors", "not_drawn", "the picture was not drawn");
  endif
  files.write_file ("plot_posteriors", file, files.file_bytes ("plot_posteriors", scratch));
  picture = file;
endfunction

## Sets LC_CTYPE for child processes when no locale is set, and puts the environment back when
## the returned object is cleared.
function restore = with_character_type ()
  restore = [];
  if (isempty (getenv ("LC_ALL")) && isempty (getenv ("LC_CTYPE")) && isempty (getenv ("LANG")))
    setenv ("LC_CTYPE", "C.UTF-8");
    restore = onCleanup (@() unsetenv ("LC_CTYPE"));
  endif
endfunction

function close_figure (fig, previous)
  if (isfigure (fig))
    close (fig);
  endif
  if (! isempty (previous) && isfigure (previous))
    set (0, "currentfigure", previous);
  endif
endfunction

%!test
%! if (isempty (file_in_path (getenv ("PATH"), "gnuplot")))
%!   return;
%! endif
%! file = [tempname() ".png"];
%! assert (plot_posteriors ([0 0.7; 0.2 0], {'a" ; system "x', "b\nc"}, file, "title", 'q"\'), file);
%! fid = fopen (file, "r");
%! head = fread (fid, 8, "uint8")';
%! fclose (fid);
%! delete (file);
%! assert (head, [137 80 78 71 13 10 26 10]);
%!error <plot_posteriors: POST must be a non-empty square real matrix> plot_posteriors (ones (2, 3), [], "p.png")
%!error <plot_posteriors: FILE must end in .png> plot_posteriors (eye (2), [], "p.svg")
%!error <plot_posteriors: option "colour" does not exist> plot_posteriors (eye (2), [], "p.png", "colour", 1)
%!error <plot_posteriors: NAMES\{1\} and NAMES\{2\} are both 'a'> plot_posteriors (eye (2), {"a", "a"}, "p.png")

%!demo
%! ## Posteriors of a chain a -> b -> c with some doubt about the directions.
%! post = [0 0.62 0.05; 0.35 0 0.81; 0.02 0.15 0];
%! file = [tempname() ".png"];
%! plot_posteriors (post, {"a", "b", "c"}, file);
%! info = imfinfo (file);
%! printf ("drew a %d x %d picture\n", info.Width, info.Height);
%! delete (file);
