# Builds the scenario that bench/peer/make_scenario.py wrote (PEER_SCENARIO) on the navigation
# polygons Hardcover built from it (PEER_NAVMESH), runs its frames and prints the time per frame.
extends Spatial

const Agent = preload("res://Agent.gd")

var frames = 0
var frame = -1
var t0 = 0
var agents = []


func _vec(a):
	return Vector3(a[0], a[1], a[2])


func _read_json(path):
	var f = File.new()
	if f.open(path, File.READ) != OK:
		printerr("peer: cannot open ", path)
		get_tree().quit(1)
		return null
	var parsed = JSON.parse(f.get_as_text())
	f.close()
	if parsed.error != OK:
		printerr("peer: ", path, ": ", parsed.error_string)
		get_tree().quit(1)
		return null
	return parsed.result


func _add_box(b):
	var body = StaticBody.new()
	body.translation = _vec(b["center"])
	var shape = CollisionShape.new()
	var box = BoxShape.new()
	box.extents = _vec(b["size"]) * 0.5
	shape.shape = box
	body.add_child(shape)
	add_child(body)


func _ready():
	var s = _read_json(OS.get_environment("PEER_SCENARIO"))
	var mesh = _read_json(OS.get_environment("PEER_NAVMESH"))
	if s == null or mesh == null:
		return
	var without = OS.get_environment("PEER_WITHOUT").split(",")
	var walk = not ("walk" in without or "agents" in without)
	var rays = not ("rays" in without or "agents" in without)
	_add_box(s["floor"])
	if not ("boxes" in without):
		for b in s["boxes"]:
			_add_box(b)

	var nav = Navigation.new()
	var instance = NavigationMeshInstance.new()
	var navmesh = NavigationMesh.new()
	var verts = PoolVector3Array()
	for v in mesh["vertices"]:
		verts.append(_vec(v))
	navmesh.set_vertices(verts)
	for p in mesh["polygons"]:
		navmesh.add_polygon(PoolIntArray(p))
	instance.navmesh = navmesh
	nav.add_child(instance)
	add_child(nav)

	var covers = []
	for c in s["covers"]:
		covers.append(_vec(c))
	var a = s["agent"]
	if not ("agents" in without):
		for entry in s["agents"]:
			var agent = Agent.new()
			for i in entry["route"]:
				agent.route.append(covers[int(i)])
			agent.translation = agent.route[0]
			agent.nav = nav
			agent.speed = a["speed"]
			agent.eye = a["eye"]
			agent.arrive = a["arrive"]
			agent.look_at_point = _vec(s["look_at"])
			agent.walk = walk
			agent.rays = rays
			add_child(agent)
			agents.append(agent)

	if not ("tweens" in without):
		for p in s["props"]:
			var prop = Spatial.new()
			var from = _vec(p["position"])
			var to = from + _vec(p["offset"])
			var period = p["period"]
			prop.translation = from
			add_child(prop)
			var tween = Tween.new()
			prop.add_child(tween)
			tween.repeat = true
			tween.interpolate_property(prop, "translation", from, to, period, Tween.TRANS_SINE, Tween.EASE_IN_OUT)
			tween.interpolate_property(prop, "translation", to, from, period, Tween.TRANS_SINE, Tween.EASE_IN_OUT, period)
			tween.start()
	frames = int(s["frames"])


func _process(_delta):
	frame += 1
	if frame == 1:
		# The first frame ran the start-up: time from here.
		t0 = OS.get_ticks_usec()
		for agent in agents:
			agent.hits = 0
			agent.legs = 0
	elif frame == frames + 1:
		var us = float(OS.get_ticks_usec() - t0) / frames
		var hits = 0
		var legs = 0
		for agent in agents:
			hits += agent.hits
			legs += agent.legs
		print("godot per_frame_us=%.2f frames=%d ray_hits=%d legs=%d" % [us, frames, hits, legs])
		get_tree().quit()
