## -*- texinfo -*-
## @deftypefn  {} {[@var{dotFile}, @var{picture}] =} plot_dag (@var{dag}, @var{names}, @var{file})
## @deftypefnx {} {[@dots{}] =} plot_dag (@dots{}, @var{option}, @var{value}, @dots{})
## Draws a DAG with Graphviz: writes its DOT text and, when Graphviz's @code{dot} is installed,
## renders it as PNG or SVG.
##
## @var{dag} is n x n; each nonzero @code{dag(i, j)} is an edge i -> j.  @var{names} is a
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
## edge drawn is labelled with its weight to two decimals and drawn the wider the larger it is.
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
  edges(1:n+1:end) = false;
  if (! isempty (weights))
    edges &= weights >= threshold;
  endif
  text = {"digraph dag {\n", "  graph [rankdir=TB, nodesep=0.4, ranksep=0.5, fontname=\"FreeSans\"];\n", ...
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
    if (isempty (weights))
      text{end+1} = sprintf ("  n%d -> n%d;\n", from(e), to(e));
    else
      w = weights(from(e), to(e));
      ## Widths from 0.5 (weight 0) to 4 points (weight 1 or more).
      width = 0.5 + 3.5 * min (max (w, 0), 1);
      text{end+1} = sprintf ("  n%d -> n%d [penwidth=%.2f, label=\"%.2f\"];\n", from(e), ...
                             to(e), width, w);
    endif
  endfor
  text{end+1} = "}\n";

  if (any (strcmp (format, {".dot", ".gv"})))
    dotFile = file;
  else
    dotFile = fullfile (folder, [base ".dot"]);
  endif
  dagk.write_file ("plot_dag", dotFile, [text{:}]);

  picture = "";
  if (any (strcmp (format, {".dot", ".gv"})))
    return;
  endif
  dot = file_in_path (getenv ("PATH"), "dot");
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
  removing = onCleanup (@() dagk.remove_file (scratch));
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
  dagk.write_file ("plot_dag", file, dagk.file_bytes ("plot_dag", scratch));
  picture = file;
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
%!error <plot_dag: DAG must be a square matrix> plot_dag (ones (2, 3), [], "g.dot")
%!error <plot_dag: NAMES\{1\} and NAMES\{2\} are both 'a'> plot_dag (eye (2), {"a", "a"}, "g.dot")
%!error <plot_dag: FILE must end in .dot, .gv, .png or .svg> plot_dag (eye (2), [], "g.pdf")
%!error <plot_dag: cannot open '[^']*g.dot' for writing> plot_dag (eye (2), [], fullfile (tempname (), "g.dot"))

%!demo
%! ## A small garden network with edge posteriors, drawn into a scratch folder.
%! dag = logical ([0 1 1 0; 0 0 0 1; 0 0 0 1; 0 0 0 0]);
%! post = [0 0.92 0.71 0.05; 0.08 0 0 0.97; 0.2 0 0 0.88; 0 0 0.1 0];
%! folder = tempname ();
%! mkdir (folder);
%! [dotFile, picture] = plot_dag (dag, {"cloudy", "sprinkler", "rain", "wet grass"}, ...
%!                                fullfile (folder, "garden.png"), "weights", post)
%! type (dotFile);
