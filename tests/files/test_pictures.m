## plot_dag and plot_posteriors: the DOT text (edges, weights, escaped names), the rendered
## files (PNG signature and size, not blank; SVG text), file names a shell would misread, and
## the errors.  Pictures from dot are checked only where Graphviz is installed (CI installs it).

%!function [w, h] = png_size (file)
%!  fid = fopen (file, "r");
%!  head = fread (fid, 24, "uint8")';
%!  fclose (fid);
%!  assert (head(1:8), [137 80 78 71 13 10 26 10]);      # the PNG signature
%!  assert (char (head(13:16)), "IHDR");
%!  w = head(17:20) * 256 .^ (3:-1:0)';
%!  h = head(21:24) * 256 .^ (3:-1:0)';
%!endfunction

%!function assert_not_blank (file)
%!  img = double (imread (file));
%!  assert (ndims (img) >= 2);
%!  grey = mean (img, 3);
%!  assert (max (grey(:)) - min (grey(:)) > 100, "the picture has no contrast");
%!  assert (mean (grey(:) < max (grey(:)) - 30) > 0.002, "the picture is nearly empty");
%!endfunction

%!function edges = dot_edges (file)
%!  t = regexp (fileread (file), 'n(\d+) -> n(\d+)', "tokens");
%!  edges = reshape (str2double ([t{:}]), 2, [])';
%!  if (isempty (edges))
%!    edges = zeros (0, 2);
%!  endif
%!endfunction

%!shared folder, haveDot, havePlot
%! ## A folder name that a shell would split and run.
%! folder = [tempname() " it's; touch pwned"];
%! mkdir (folder);
%! haveDot = ! isempty (file_in_path (getenv ("PATH"), "dot"));
%! if (! haveDot)
%!   printf ("Graphviz dot is not installed: the rendered pictures are not checked\n");
%! endif
%! havePlot = ! isempty (file_in_path (getenv ("PATH"), "gnuplot"));
%! if (! havePlot)
%!   printf ("gnuplot is not installed: the heat maps are not checked\n");
%! endif

## The DOT text: one node per name with the name escaped, the edges of the DAG, and with weights
## only those at or above the threshold, labelled and wider the larger they are.
%!test
%! names = {"plain", "with \"quote\"", "back\\slash", "two\nlines", "caf\xC3\xA9 {x} -> y;"};
%! dag = false (5);
%! dag(1, [2 3]) = true; dag(2, 4) = true; dag(3, 4) = true; dag(4, 5) = true; dag(5, 5) = true;
%! file = fullfile (folder, "g.dot");
%! ## A diagonal entry (a node its own parent) is refused, not dropped.
%! fail ("plot_dag (dag, names, file)", "dag\\(5,5\\) is set");
%! dag(5, 5) = false;
%! [dotFile, picture] = plot_dag (dag, names, file);
%! assert (dotFile, file);
%! assert (picture, "");
%! txt = fileread (file);
%! for i = 1:5
%!   label = strrep (strrep (strrep (names{i}, "\\", "\\\\"), "\"", "\\\""), "\n", "\\n");
%!   assert (! isempty (strfind (txt, sprintf ("n%d [label=\"%s\"];", i, label))), names{i});
%! endfor
%! assert (dot_edges (file), [1 2; 1 3; 2 4; 3 4; 4 5]);
%! post = zeros (5);
%! post(dag) = [0.9 0.3 0.6 0.1 1 0.5](1:nnz (dag));
%! plot_dag (dag, names, file, "weights", post, "threshold", 0.5);
%! [from, to] = find (dag & post >= 0.5 & ! eye (5));
%! assert (sortrows (dot_edges (file)), sortrows ([from, to]));
%! t = regexp (fileread (file), 'n(\d+) -> n(\d+) \[penwidth=([\d.]+), label="([\d.]+)"\]', "tokens");
%! v = str2double (vertcat (t{:}));
%! assert (v(:, 4), post(sub2ind ([5 5], v(:, 1), v(:, 2))), 0.005);
%! [~, order] = sort (v(:, 4));
%! assert (issorted (v(order, 3)));
%! if (haveDot)
%!   ## dot itself accepts the text (run directly, no shell).
%!   [in, out, pid] = popen2 ("dot", {"-Tsvg", "-o", "/dev/null", file});
%!   fclose (in);
%!   fread (out);
%!   fclose (out);
%!   [~, status] = waitpid (pid);
%!   assert (WIFEXITED (status) && WEXITSTATUS (status) == 0);
%! endif

## Rendered pictures: PNG and SVG beside their DOT file, in a folder a shell would misread.
%!test
%! if (! haveDot)
%!   return;
%! endif
%! names = {"cloudy", "sprinkler", "rain", "wet grass"};
%! dag = logical ([0 1 1 0; 0 0 0 1; 0 0 0 1; 0 0 0 0]);
%! png = fullfile (folder, "-garden.png");
%! [dotFile, picture] = plot_dag (dag, names, png, "weights", 0.8 * dag, "title", "Garden");
%! assert (dotFile, fullfile (folder, "-garden.dot"));
%! assert (picture, png);
%! [w, h] = png_size (png);
%! assert (w > 100 && h > 100 && w < 2000 && h < 2000);
%! assert_not_blank (png);
%! svg = fullfile (folder, "garden.svg");
%! plot_dag (dag, names, svg);
%! txt = fileread (svg);
%! assert (! isempty (strfind (txt, "<svg")));
%! assert (! isempty (strfind (txt, ">wet grass<")));
%! assert (! isfile ("pwned") && ! isfile (fullfile (folder, "pwned")));

## The heat map: a PNG of the size asked for, with contrast, and no figure left open.
%!test
%! if (! havePlot)
%!   return;
%! endif
%! rand ("state", 5);
%! post = rand (6);
%! names = {"a", "b", "c", "d", "e", "f"};
%! before = get (0, "children");
%! file = fullfile (folder, "post.png");
%! assert (plot_posteriors (post, names, file), file);
%! assert (get (0, "children"), before);
%! [w, h] = png_size (file);
%! assert ([w h], [580 580]);
%! assert_not_blank (file);
%! ## One node, and a larger one without names.
%! plot_posteriors (0, {"alone"}, file);
%! assert (png_size (file), 480);
%! plot_posteriors (rand (25), [], file);
%! assert (png_size (file), 1600);
%! assert_not_blank (file);

%!test
%! f = fullfile (folder, "x.png");
%! fail ("plot_dag (ones (2, 3), {'a', 'b'}, f)", "DAG must be a square matrix");
%! fail ("plot_dag (zeros (2), {'a'}, f)", "NAMES must be a cell of 2 names");
%! fail ("plot_dag (zeros (2), [], fullfile (folder, 'x.pdf'))", "must end in .dot, .gv, .png or .svg, not '.pdf'");
%! fail ("plot_dag (zeros (2), [], f, 'weights', ones (3))", "weights must be a real 2 x 2 matrix, not a double of size 3x3");
%! fail ("plot_dag (zeros (2), [], f, 'colour', 1)", 'option "colour" does not exist');
%! fail ("plot_dag (zeros (2), [], fullfile (folder, 'no', 'such', 'x.dot'))", "cannot open");
%! fail ("plot_posteriors (ones (2, 3), [], f)", "POST must be a non-empty square real matrix");
%! fail ("plot_posteriors (ones (2), {'a'}, f)", "NAMES must be a cell of 2 names");
%! fail ("plot_posteriors (ones (2), [], fullfile (folder, 'x.svg'))", "FILE must end in .png");
%! assert (isempty (get (0, "children")));

%!test
%! confirm_recursive_rmdir (false, "local");
%! rmdir (folder, "s");

## Without a locale (LANG unset, as in a fresh container) the heat map draws without gnuplot's
## warning about the degree sign.
%!test
%! if (! havePlot)
%!   return;
%! endif
%! inst = fullfile (getenv ("DAGK_SOURCE_DIR"), "inst");
%! file = [tempname() ".png"];
%! code = sprintf ("addpath ('%s'); plot_posteriors ([0 0.5; 0.5 0], [], '%s');", inst, strrep (file, "'", "''"));
%! script = [tempname() ".m"];
%! fid = fopen (script, "w");
%! fputs (fid, code);
%! fclose (fid);
%! [status, out] = system (sprintf ("env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE octave-cli --norc --quiet %s 2>&1", script));
%! delete (script);
%! assert (isempty (strfind (out, "iconv")), out);
%! assert (isfile (file), out);
%! delete (file);
