## plugins.txt is the one list of plug-ins: the sources agree with it, and so do the texts that
## are written from it or by hand (the package index, the README's table and MATLAB recipe, the
## fuzzer's well-formed calls). inst/PARTS is the one list of the package's parts.

%!function words = list_lines (kind)
%!  text = fileread (fullfile (getenv ("DAGK_SOURCE_DIR"), "plugins.txt"));
%!  lines = strtrim (strsplit (text, "\n"));
%!  lines = lines(strncmp (lines, [kind " "], numel (kind) + 1));
%!  words = cellfun (@(l) strsplit (l), lines, "UniformOutput", false);
%!endfunction

%!function out = run_tool (varargin)
%!  cmd = sprintf ("'%s'", fullfile (getenv ("DAGK_SOURCE_DIR"), "tools", varargin{1}));
%!  for i = 2:numel (varargin)
%!    cmd = sprintf ("%s '%s'", cmd, varargin{i});
%!  endfor
%!  [status, out] = system ([cmd " 2>&1"]);
%!  assert (status == 0, "%s", out);
%!endfunction

## Every entry unit (a source that defines mexFunction) of a family is listed, every listed
## plug-in has its entry unit and help, and every other source of a family is in a library line,
## so that a build from the list misses none.
%!test
%! top = getenv ("DAGK_SOURCE_DIR");
%! [names, families] = plugin_names ();
%! sources = {};
%! for l = list_lines ("library")
%!   sources = [sources, l{1}(4:end)];
%! endfor
%! problems = {};
%! for f = list_lines ("family")
%!   family = f{1}{2};
%!   for unit = dir (fullfile (top, family, "*.cpp"))'
%!     rel = [family "/" unit.name];
%!     name = regexprep (unit.name, '\.cpp$', "");
%!     entry = ! isempty (regexp (fileread (fullfile (top, rel)), '\<mexFunction\s*\(', "once"));
%!     if (entry && ! any (strcmp (names, name)))
%!       problems{end+1} = sprintf ("%s defines mexFunction but plugins.txt does not list %s", rel, name);
%!     elseif (! entry && ! any (strcmp (sources, rel)))
%!       problems{end+1} = sprintf ("%s is in no library line of plugins.txt", rel);
%!     endif
%!   endfor
%! endfor
%! for i = 1:numel (names)
%!   for ext = {".cpp", ".m"}
%!     if (! isfile (fullfile (top, families{i}, [names{i} ext{1}])))
%!       problems{end+1} = sprintf ("%s has no %s/%s%s", names{i}, families{i}, names{i}, ext{1});
%!     endif
%!   endfor
%! endfor
%! for s = sources
%!   if (! isfile (fullfile (top, s{1})))
%!     problems{end+1} = sprintf ("plugins.txt names %s, which does not exist", s{1});
%!   endif
%! endfor
%! assert (isempty (problems), strjoin (problems, "\n"));

## The package index: the plug-ins under their family's heading in the list's order, then the
## functions of each part of inst/ under the part's heading (not the +dagk internals), sorted;
## the parts and their headings come from inst/PARTS, in its order, and a part without
## functions has no heading.
%!test
%! top = tempname ();
%! mkdir (top);
%! unwind_protect
%!   fid = fopen (fullfile (top, "plugins.txt"), "w");
%!   fputs (fid, ["# a comment\nfamily b  Second heading\nfamily a  First one\n", ...
%!                "library la static a/k.cpp\nplugin zeta a la\nplugin beta b -\nplugin alpha a -\n"]);
%!   fclose (fid);
%!   for d = {"inst", "inst/learning", "inst/files", "inst/+dagk"}
%!     mkdir (fullfile (top, d{1}));
%!   endfor
%!   fid = fopen (fullfile (top, "inst", "PARTS"), "w");
%!   fputs (fid, ["# a comment\n#   <folder> <heading>\nlearning  Learning a structure\n\n", ...
%!                "network   The network and its use\nfiles     Files and pictures\n"]);
%!   fclose (fid);
%!   for f = {"inst/files/zz_last.m", "inst/learning/learn_it.m", "inst/files/read_it.m", ...
%!            "inst/+dagk/helper.m", "inst/learning/notes.txt"}
%!     fclose (fopen (fullfile (top, f{1}), "w"));
%!   endfor
%!   index = strsplit (strtrim (run_tool ("make-index", top)), "\n");
%!   assert (index, {"dagkernels >> Inner loops of learning Bayesian-network structures", ...
%!                   "Second heading", " beta", "First one", " zeta", " alpha", ...
%!                   "Learning a structure", " learn_it", "Files and pictures", " read_it", " zz_last"});
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (top, "s");
%! end_unwind_protect

## The index of this repository names each listed plug-in once and every function of inst/'s
## parts; the parts are the folders of inst/PARTS, which PKG_ADD puts on the path and PKG_DEL
## takes off again, and no function lies outside them.
%!test
%! source = getenv ("DAGK_SOURCE_DIR");
%! index = strsplit (run_tool ("make-index"), "\n");
%! listed = strtrim (index(strncmp (index, " ", 1)));
%! parts = regexp (fileread (fullfile (source, "inst", "PARTS")), '^\w+', "match", "lineanchors");
%! folders = dir (fullfile (source, "inst"));
%! folders = {folders([folders.isdir] & ! strncmp ({folders.name}, ".", 1) ...
%!                    & ! strncmp ({folders.name}, "+", 1)).name};
%! assert (sort (parts), sort (folders));
%! assert (isempty (dir (fullfile (source, "inst", "*.m"))));
%! functions = {};
%! for p = parts
%!   f = dir (fullfile (source, "inst", p{1}, "*.m"));
%!   functions = [functions, sort(regexprep ({f.name}, '\.m$', ""))];
%! endfor
%! assert (listed, [plugin_names(), functions]);
%! inst = fullfile (source, "inst");
%! on_path = @() cellfun (@(p) any (strcmp (strsplit (path (), pathsep ()), fullfile (inst, p))), parts);
%! assert (on_path (), true (size (parts)));
%! unwind_protect
%!   rmpath (inst);
%!   assert (on_path (), false (size (parts)));
%! unwind_protect_cleanup
%!   addpath (inst);
%! end_unwind_protect
%! assert (on_path (), true (size (parts)));
%! for f = {"PKG_ADD", "PKG_DEL"}
%!   text = fileread (fullfile (inst, f{1}));
%!   assert (! isempty (strfind (text, '"PARTS"')), "%s does not read PARTS", f{1});
%!   named = parts(cellfun (@(p) ! isempty (strfind (text, ['"' p '"'])), parts));
%!   assert (isempty (named), "%s names parts itself: %s", f{1}, strjoin (named, ", "));
%! endfor

## The README's table of plug-ins follows the list, row for row.
%!test
%! text = strsplit (fileread (fullfile (getenv ("DAGK_SOURCE_DIR"), "README.md")), "\n");
%! from = find (strcmp (text, "## The plug-ins"));
%! assert (numel (from), 1);
%! rows = regexp (text(from + 1:end), '^\| `(\w+)` \|', "tokens", "once");
%! rows = rows(! cellfun (@isempty, rows));
%! rows = cellfun (@(r) r{1}, rows, "UniformOutput", false);
%! missing = setdiff (plugin_names (), rows);
%! assert (isempty (missing), ["the README's table has no row of: " strjoin(missing, ", ")]);
%! assert (rows, plugin_names ());

## The README's MATLAB recipe is the one tools/mex-recipe writes from the list.
%!test
%! text = fileread (fullfile (getenv ("DAGK_SOURCE_DIR"), "README.md"));
%! block = regexp (text, '<!-- mex recipe: [^\n]*-->\n```sh\n(.*?)```\n<!-- end of mex recipe -->', ...
%!                 "tokens", "once");
%! assert (! isempty (block), "README.md has no recipe between the markers: run tools/mex-recipe --readme");
%! assert (strcmp (block{1}, run_tool ("mex-recipe")),
%!         "the README's recipe is not the one of the list: run tools/mex-recipe --readme");

## The fuzzer makes well-formed calls of every plug-in, not only arbitrary ones.
%!test
%! text = fileread (fullfile (getenv ("DAGK_SOURCE_DIR"), "tests", "robustness", "fuzz_call.m"));
%! body = text(strfind (text, "function steps = valid_steps"):end);
%! body = body(1:strfind (body, "endfunction")(1));
%! cases = regexp (body, '\n\s*case\s+([^\n]*)', "tokens");
%! known = regexp (strjoin (cellfun (@(c) c{1}, cases, "UniformOutput", false), " "), '"(\w+)"', "tokens");
%! known = cellfun (@(c) c{1}, known, "UniformOutput", false);
%! missing = setdiff (plugin_names (), known);
%! assert (isempty (missing), ["fuzz_call.m has no well-formed call of: " strjoin(missing, ", ")]);

## The valgrind check's representative run calls every plug-in on well-formed input itself.
%!test
%! text = fileread (fullfile (getenv ("DAGK_SOURCE_DIR"), "tests", "robustness", "valgrind_run.m"));
%! called = regexp (text, '\<(\w+) \(', "tokens");
%! called = cellfun (@(c) c{1}, called, "UniformOutput", false);
%! missing = setdiff (plugin_names (), called);
%! assert (isempty (missing), ["valgrind_run.m does not call: " strjoin(missing, ", ")]);
