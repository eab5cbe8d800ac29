## -*- texinfo -*-
## @deftypefn  {} {@var{picture} =} plot_posteriors (@var{post}, @var{names}, @var{file})
## @deftypefnx {} {@var{picture} =} plot_posteriors (@dots{}, "title", @var{text})
## Writes a heat map of edge posteriors to a PNG file, without a display.
##
## @var{post} is n x n with @code{post(i, j)} the posterior of the edge i -> j (values in
## [0, 1], the diagonal ignored).  Row i is the parent, column j the child; each cell is shaded
## from white (0) to dark blue (1) and, for n up to 12, holds its value to two decimals.
## @var{names} is a 1 x n cell of labels (or [] for "X1", "X2", ...).  @var{file} must end in
## @file{.png}; the picture is returned as @var{picture}.
##
## The figure is made invisible and drawn with the gnuplot graphics toolkit when it is
## available (it needs no display, so this works in @code{octave-cli}; Debian packages
## @code{gnuplot-nox} and @code{fonts-freefont-otf}), otherwise with the default toolkit.  The
## figure is closed afterwards and the current figure left as it was.  The picture is drawn
## into a scratch file and then copied to @var{file}, so that the caller's file name never
## reaches gnuplot's command text.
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
    error ("plot_posteriors: POST must be a non-empty square real matrix");
  endif
  n = rows (post);
  names = dagk.node_names ("plot_posteriors", names, n);
  if (! ischar (file) || ! isrow (file))
    error ("plot_posteriors: FILE must be a file name");
  endif
  [~, ~, ext] = fileparts (file);
  if (! strcmpi (ext, ".png"))
    error ("plot_posteriors: FILE must end in .png, not '%s'", ext);
  endif
  title = "Edge posteriors: row = parent, column = child";
  if (numel (varargin) == 2 && ischar (varargin{1}) && strcmpi (varargin{1}, "title")
      && ischar (varargin{2}))
    title = varargin{2};
  elseif (! isempty (varargin))
    error ("plot_posteriors: the only option is \"title\" with a text");
  endif
  post = double (post);
  post(1:n+1:end) = NaN;
  maxLabelled = 12;

  if (isempty (available_graphics_toolkits ()))
    error ("plot_posteriors: Octave has no graphics toolkit here; install gnuplot (Debian package gnuplot-nox)");
  endif
  previous = get (0, "currentfigure");
  ## Octave advises against gnuplot for interactive work; for a file without a display it is the
  ## toolkit that works everywhere, and its cairo terminal needs no Ghostscript.
  quiet = warning ("off", "Octave:gnuplot-graphics");
  fig = figure ("visible", "off");
  closing = onCleanup (@() close_figure (fig, previous));
  device = "-dpng";
  if (any (strcmp (available_graphics_toolkits (), "gnuplot")))
    graphics_toolkit (fig, "gnuplot");
    device = "-dpngcairo";
  endif
  warning (quiet);
  side = max (480, min (1600, 60 * n + 220));
  set (fig, "paperunits", "points", "paperposition", [0 0 side side]);
  ## Room below the map for the title, above it for the child labels.
  ax = axes ("parent", fig, "position", [0.16 0.08 0.78 0.72]);
  shown = post;
  shown(isnan (shown)) = 0;
  image (ax, 1 + round (63 * min (max (shown, 0), 1)));
  set (fig, "colormap", [linspace(1, 0.03, 64)', linspace(1, 0.19, 64)', linspace(1, 0.49, 64)']);
  ## Labels shrink as the nodes grow many; the child labels stand upright so they never overlap.
  fontsize = max (4, min (9, 9 * 14 / n));
  ## The names are text objects with no TeX, so that an underscore or a brace shows as it is
  ## (gnuplot reads tick labels as TeX whatever the axes say).
  set (ax, "xtick", [], "ytick", [], "fontsize", fontsize, "xaxislocation", "top");
  axis (ax, "image");
  for j = 1:n
    text (ax, j, 0.4, names{j}, "interpreter", "none", "rotation", 90, ...
          "horizontalalignment", "left", "verticalalignment", "middle", "fontsize", fontsize);
    text (ax, 0.4, j, names{j}, "interpreter", "none", "horizontalalignment", "right", ...
          "verticalalignment", "middle", "fontsize", fontsize);
  endfor
  text (ax, (n + 1) / 2, n + 0.5 + 0.04 * n, title, "interpreter", "none", "horizontalalignment", "center", ...
        "verticalalignment", "top", "fontsize", fontsize + 1);
  if (n <= maxLabelled)
    ## Dark figures on light cells, white ones on dark cells.  Each figure is a text object,
    ## which costs Octave about 10 ms: beyond a dozen nodes the shading alone tells.
    [i, j] = find (isfinite (post));
    v = post(sub2ind ([n n], i, j));
    labels = arrayfun (@(x) sprintf ("%.2f", x), v, "uniformoutput", false);
    for dark = [false true]
      pick = (v > 0.55) == dark;
      if (any (pick))
        text (ax, j(pick), i(pick), labels(pick), "horizontalalignment", "center", ...
              "fontsize", max (5, min (8, 64 / n)), "color", [1 1 1] * dark);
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
  ## scratch name of plain characters, and the bytes are copied to the caller's file here.
  scratch = [tempname() ".png"];
  if (isempty (regexp (scratch, '^[A-Za-z0-9/._-]+$', "once")))
    error ("plot_posteriors: the scratch folder '%s' has characters gnuplot cannot be given", ...
           tempdir ());
  endif
  removing = onCleanup (@() delete_if_there (scratch));
  quiet = warning ("off", "print:nogs");
  print (fig, scratch, device, sprintf ("-S%d,%d", side, side));
  warning (quiet);
  [fid, msg] = fopen (scratch, "r");
  if (fid < 0)
    error ("plot_posteriors: the picture was not drawn: %s", msg);
  endif
  bytes = fread (fid, Inf, "*uint8");
  fclose (fid);
  [fid, msg] = fopen (file, "w");
  if (fid < 0)
    error ("plot_posteriors: cannot open '%s' for writing: %s", file, msg);
  endif
  count = fwrite (fid, bytes);
  if (fclose (fid) != 0 || count != numel (bytes))
    error ("plot_posteriors: could not write all of '%s'", file);
  endif
  picture = file;
endfunction

function delete_if_there (file)
  if (isfile (file))
    delete (file);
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

%!demo
%! ## Posteriors of a chain a -> b -> c with some doubt about the directions.
%! post = [0 0.62 0.05; 0.35 0 0.81; 0.02 0.15 0];
%! file = [tempname() ".png"];
%! plot_posteriors (post, {"a", "b", "c"}, file)
