## -*- texinfo -*-
## @deftypefn  {} {[@var{dotFile}, @var{picture}] =} plot_dag (@var{dag}, @var{names}, @var{file})
## @deftypefnx {} {[@dots{}] =} plot_dag (@dots{}, @var{option}, @var{value}, @dots{})
## Draws a DAG with Graphviz: writes its DOT text and, when Graphviz's @code{dot} is installed,
## renders it as PNG or SVG.
##
## @var{dag} is n x n; each nonzero @code{dag(i, j)} is an edge i -> j, and a pair set both
## ways (@code{dag(i, j)} and @code{dag(j, i)}) is an undirected edge of an equivalence class,
## as @code{learn_ges}, @code{learn_pc} and @code{cpdag} return them: one line without
## arrowheads, and the title then says that the graph is a class.  The diagonal must be zero
## (a node is never its own parent).  @var{names} is a
## 1 x n cell of node labels (or [] for "X1", "X2", ...), non-empty and no two alike; any text
## is fine, it is escaped for DOT.  @var{file} names the output:
## @itemize
## @item @file{name.dot}: the DOT text only;
## @item @file{name.png} or @file{name.svg}: the DOT text goes to @file{name.dot} beside it, and
## @code{dot} renders the picture.  Without @code{dot} (Debian package @code{graphviz}) only the
## DOT file is written, with a warning.
## @end itemize
## @var{dotFile} and @var{picture} are the files written (@var{picture} is "" when none was).
##
## Options:
## @table @code
## @item "weights"
## n x n matrix, e.g. edge posteriors (@code{weights(i, j)} for i -> j, values in [0, 1]): each
## edge drawn is labelled with its weight to two decimals and drawn the wider the larger it is;
## an undirected edge with the sum of its two weights (for posteriors, the probability that the
## pair is joined either way).
## @item "threshold"
## with "weights", edges whose weight is below it are left out (default 0: every edge of
## @var{dag} is drawn).
## @item "title"
## a title drawn above the graph.
## @end table
##
## @code{dot} is run directly (not through a shell) with the two file names as its arguments,
## so no file name or node name can act as a command.  A failure of @code{dot} is an error
## (@code{dot} prints its own reason on the standard error).  Every file is written into a
## scratch file and replaces the one named only when all of it reached the disk: a failed write
## is an error and leaves an existing file as it was.
##
## @example
## dag = logical ([0 1 1; 0 0 1; 0 0 0]);
## post = [0 0.9 0.6; 0.1 0 0.95; 0.2 0 0];
## plot_dag (dag, @{"season", "rain", "wet grass"@}, "garden.png", "weights", post);
## @end example
## @seealso{plot_posteriors, learn_dag, edge_posteriors}
## @end deftypefn
function [dotFile, picture] = plot_dag (dag, names, file, varargin)
  if (nargin < 3)
    print_usage ();
  endif
  if (! (isnumeric (dag) || islogical (dag)) || ! ismatrix (dag) || rows (dag) != columns (dag))
    dagk.fail ("plot_dag", "dag", "DAG must be a square matrix");
  endif
  n = rows (dag);
  names = dagk.node_names ("plot_dag", names, n);
  if (! ischar (file) || ! isrow (file))
    dagk.fail ("plot_dag", "file", "FILE must be a file name");
  endif
  [folder, base, ext] = fileparts (file);
  format = lower (ext);
  if (! any (strcmp (format, {".dot", ".gv", ".png", ".svg"})))
    dagk.fail ("plot_dag", "file", "FILE must end in .dot, .gv, .png or .svg, not '%s'", ext);
  endif
  opts = dagk.parse_options ("plot_dag", struct ("weights", [], "threshold", 0, "title", ""),
                             varargin, 4);
  weights = opts.weights;
  if (! isempty (weights))
    weights = double (dagk.check_option ("plot_dag", "weights", weights, struct ("n", n)));
  endif
  ## Weights are any real numbers here, not strengths.
  threshold = dagk.check_option ("plot_dag", "threshold", opts.threshold,
                                 struct ("strength", false));
  title = dagk.check_option ("plot_dag", "title", opts.title);

  edges = logical (dag != 0);
  loop = find (diag (edges), 1);
  if (! isempty (loop))
    dagk.fail ("plot_dag", "loop",
               "dag(%d,%d) is set: node %d would be its own parent; a graph has a zero diagonal",
               loop, loop, loop);
  endif
  ## An edge set both ways is an undirected edge of a class (as learn_ges, learn_pc and cpdag
  ## give them): one line without arrowheads, weighted by the sum of its two directions.
  both = edges & edges';
  if (! isempty (weights))
    pairWeight = weights + weights';
    edges = (edges & ! both & weights >= threshold) | (both & pairWeight >= threshold);
    both = edges & edges';
  endif
  edges &= ! tril (both);
  isClass = any (both(:));
  if (isClass)
    classNote = "a class of DAGs: each line without an arrowhead may point either way";
    if (isempty (title))
      title = classNote;
    else
      title = sprintf ("%s\n(%s)", title, classNote);
    endif
  endif
  ## Loose nodes and small pieces are packed beside each other rather than laid out in one row.
  text = {"digraph dag {\n", "  graph [rankdir=TB, nodesep=0.4, ranksep=0.5, pack=true, fontname=\"FreeSans\"];\n", ...
          "  node [shape=ellipse, fontname=\"FreeSans\", fontsize=12];\n", ...
          "  edge [fontname=\"FreeSans\", fontsize=10];\n"};
  if (! isempty (title))
    text{end+1} = sprintf ("  labelloc=t;\n  label=\"%s\";\n", quote (title));
  endif
  for i = 1:n
    text{end+1} = sprintf ("  n%d [label=\"%s\"];\n", i, quote (names{i}));
  endfor
  [from, to] = find (edges);
  [from, order] = sort (from);
  to = to(order);
  for e = 1:numel (from)
    undirected = both(from(e), to(e));
    attr = {};
    if (undirected)
      attr{end+1} = "dir=none";
    endif
    if (! isempty (weights))
      if (undirected)
        w = pairWeight(from(e), to(e));
      else
        w = weights(from(e), to(e));
      endif
      ## Widths from 0.5 (weight 0) to 4 points (weight 1 or more).
      width = 0.5 + 3.5 * min (max (w, 0), 1);
      attr(end+1:end+2) = {sprintf("penwidth=%.2f", width), sprintf("label=\"%.2f\"", w)};
    endif
    if (isempty (attr))
      text{end+1} = sprintf ("  n%d -> n%d;\n", from(e), to(e));
    else
      text{end+1} = sprintf ("  n%d -> n%d [%s];\n", from(e), to(e), strjoin (attr, ", "));
    endif
  endfor
  text{end+1} = "}\n";

  if (any (strcmp (format, {".dot", ".gv"})))
    dotFile = file;
  else
    dotFile = fullfile (folder, [base ".dot"]);
  endif
  picture = "";
  dot = "";
  if (! any (strcmp (format, {".dot", ".gv"})))
    dot = file_in_path (getenv ("PATH"), "dot");
  endif
  if (! isempty (dot))
    ## dot puts a node on the level of its longest path from a source, so many nodes on few
    ## levels come out far wider than high (60 nodes at 6:1): such a layout is spread down to
    ## 4:3, with the same levels, and the DOT file says so too, to give the same picture.
    kWidest = 1.6;
    [w, h] = layout_size (dot, [text{:}]);
    if (w > kWidest * h)
      text{2} = strrep (text{2}, "pack=true,", "pack=true, ratio=0.75,");
    endif
  endif
  files.write_file ("plot_dag", dotFile, [text{:}]);
  if (any (strcmp (format, {".dot", ".gv"})))
    return;
  endif
  if (isempty (dot))
    warning ("plot_dag:nodot", ...
             "plot_dag: Graphviz 'dot' is not installed (Debian package graphviz); wrote only %s", ...
             dotFile);
    return;
  endif
  ## dot draws into a scratch file, whose bytes then replace the picture as every writer does:
  ## a failed render or write leaves a picture that stood there as it was.  Absolute names never
  ## start with '-', so dot cannot take them for options.
  scratch = [tempname() format];
  removing = onCleanup (@() files.remove_file (scratch));
  args = {["-T" format(2:end)], "-o", scratch, make_absolute_filename(dotFile)};
  [in, out, pid] = popen2 (dot, args);
  fclose (in);
  fread (out);
  fclose (out);
  [~, status] = waitpid (pid);
  [info, err] = stat (scratch);
  if (! WIFEXITED (status) || WEXITSTATUS (status) != 0 || err != 0 || info.size == 0)
    dagk.fail ("plot_dag", "dot_failed", "dot could not render '%s' from '%s'", file, dotFile);
  endif
  files.write_file ("plot_dag", file, files.file_bytes ("plot_dag", scratch));
  picture = file;
endfunction

## The width and height (inches) of dot's layout of the text, from its plain output; 0 and 0
## when dot gives none (the render that follows then says what failed).
function [w, h] = layout_size (dot, text)
  w = h = 0;
  source = tempname ();
  plain = tempname ();
  removing = onCleanup (@() cellfun (@files.remove_file, {source, plain}));
  files.write_file ("plot_dag", source, text);
  [in, out, pid] = popen2 (dot, {"-Tplain", "-o", plain, source});
  fclose (in);
  fread (out);
  fclose (out);
  waitpid (pid);
  fid = fopen (plain, "r");
  if (fid >= 0)
    v = fscanf (fid, "graph %f %f %f", 3);
    fclose (fid);
    if (numel (v) == 3)
      w = v(2);
      h = v(3);
    endif
  endif
endfunction

## Text inside a DOT double-quoted string: backslashes and quotes escaped, line breaks as \n.
function s = quote (s)
  s = strrep (s, "\\", "\\\\");
  s = strrep (s, "\"", "\\\"");
  s = strrep (s, "\r", "");
  s = strrep (s, "\n", "\\n");
endfunction

%!test
%! file = [tempname() ".dot"];
%! [dotFile, picture] = plot_dag (logical ([0 1; 0 0]), {"a \"b\"", "c\\d"}, file, ...
%!                               "weights", [0 0.8; 0 0], "title", "t");
%! txt = fileread (file);
%! delete (file);
%! assert (dotFile, file);
%! assert (picture, "");
%! assert (! isempty (strfind (txt, 'n1 [label="a \"b\""];')));
%! assert (! isempty (strfind (txt, 'n2 [label="c\\d"];')));
%! assert (! isempty (strfind (txt, 'n1 -> n2 [penwidth=3.30, label="0.80"];')));
%!test
%! if (isempty (file_in_path (getenv ("PATH"), "dot")))
%!   return;
%! endif
%! file = [tempname() ".svg"];
%! [dotFile, picture] = plot_dag (logical ([0 1; 0 0]), [], file);
%! assert (picture, file);
%! assert (! isempty (strfind (fileread (file), "<svg")));
%! delete (file);
%! delete (dotFile);
## 60 nodes on few levels are drawn near 4:3, not many times wider than high.
%!test
%! if (isempty (file_in_path (getenv ("PATH"), "dot")))
%!   return;
%! endif
%! rand ("state", 1);
%! for density = [0.02 0.06]
%!   G = triu (rand (60) < density, 1);
%!   file = [tempname() ".svg"];
%!   [dotFile, picture] = plot_dag (G, [], file);
%!   size = str2double (regexp (fileread (picture), 'width="(\d+)pt" height="(\d+)pt"',
%!                               "tokens", "once"));
%!   delete (picture);
%!   delete (dotFile);
%!   assert (size(1) / size(2) > 1 && size(1) / size(2) < 1.7);
%! endfor
%!error <plot_dag: DAG must be a square matrix> plot_dag (ones (2, 3), [], "g.dot")
%!error <plot_dag: NAMES\{1\} and NAMES\{2\} are both 'a'> plot_dag (zeros (2), {"a", "a"}, "g.dot")
%!error <plot_dag: FILE must end in .dot, .gv, .png or .svg> plot_dag (zeros (2), [], "g.pdf")
%!error <plot_dag: cannot open '[^']*g.dot' for writing> plot_dag (zeros (2), [], fullfile (tempname (), "g.dot"))
%!error <plot_dag: dag\(2,2\) is set: node 2 would be its own parent> plot_dag ([0 1; 0 1], [], "g.dot")

## A class: its undirected edges drawn once without arrowheads (weighted by both directions),
## its directed ones as arrows, and a title that says it is a class.
%!test
%! C = false (4);
%! C(1, 2) = C(2, 1) = true;          # 1 - 2
%! C(2, 3) = C(4, 3) = true;          # 2 -> 3 <- 4
%! file = [tempname() ".dot"];
%! plot_dag (C, [], file, "weights", [0 0.3 0 0; 0.5 0 0.9 0; 0 0 0 0; 0 0 0.6 0], ...
%!           "title", "learned");
%! txt = fileread (file);
%! delete (file);
%! edges = regexp (txt, 'n\d -> n\d[^;]*;', "match");
%! assert (edges, {'n1 -> n2 [dir=none, penwidth=3.30, label="0.80"];', ...
%!                 'n2 -> n3 [penwidth=3.65, label="0.90"];', ...
%!                 'n4 -> n3 [penwidth=2.60, label="0.60"];'});
%! assert (! isempty (strfind (txt, 'label="learned\n(a class of DAGs')));
%! plot_dag (C, [], file);
%! txt = fileread (file);
%! delete (file);
%! assert (regexp (txt, 'n\d -> n\d[^;]*;', "match"), ...
%!         {"n1 -> n2 [dir=none];", "n2 -> n3;", "n4 -> n3;"});
%! plot_dag (C & ! C', [], file);
%! assert (isempty (strfind (fileread (file), "class")));
%! delete (file);

%!demo
%! ## A small garden network with edge posteriors, drawn into a scratch folder.
%! dag = logical ([0 1 1 0; 0 0 0 1; 0 0 0 1; 0 0 0 0]);
%! post = [0 0.92 0.71 0.05; 0.08 0 0 0.97; 0.2 0 0 0.88; 0 0 0.1 0];
%! folder = tempname ();
%! mkdir (folder);
%! [dotFile, picture] = plot_dag (dag, {"cloudy", "sprinkler", "rain", "wet grass"}, ...
%!                                fullfile (folder, "garden.png"), "weights", post)
%! type (dotFile);
%! confirm_recursive_rmdir (false, "local");
%! rmdir (folder, "s");
